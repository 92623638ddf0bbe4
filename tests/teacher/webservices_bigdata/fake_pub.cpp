// A stand-in for `pub` that tests copy into a folder of their own. It writes
// its arguments (each followed by a NUL) to "args" beside itself, then acts
// as the "mode" file beside it says: "exit N" ends with code N, "hang" writes
// its process id to "pid" and sleeps until it is killed.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    std::string self = argv[0];
    const std::size_t slash = self.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
    {
        std::ofstream args(folder + "/args", std::ios::binary);
        for (int i = 1; i < argc; ++i) args << argv[i] << '\0';
    }
    std::ifstream mode_file(folder + "/mode");
    std::string mode;
    int code = 1;
    mode_file >> mode >> code;
    if (mode == "hang") {
        std::ofstream(folder + "/pid") << getpid();
        for (;;) pause();
    }
    return code;
}
