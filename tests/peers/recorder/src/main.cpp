// recorder: appends one line to $CRESTHALL_RECORDER_FILE (default
// "recorded.txt" in the working folder): the base name of argv[0] and every
// argument after it, separated by tabs, with '\\', tab and line breaks
// escaped. Then sleeps $CRESTHALL_RECORDER_SLEEP_MS milliseconds and exits
// with $CRESTHALL_RECORDER_EXIT (default 0).

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string Escape(const std::string& field) {
    std::string out;
    for (char c : field) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

int EnvNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const char* file = std::getenv("CRESTHALL_RECORDER_FILE");
    std::string program = argc > 0 ? argv[0] : "";
    program = program.substr(program.find_last_of('/') + 1);
    std::string line = Escape(program);
    for (int i = 1; i < argc; ++i) line += "\t" + Escape(argv[i]);
    line += "\n";
    const int fd = ::open(file != nullptr && *file != '\0' ? file : "recorded.txt",
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    const int sleep_ms = EnvNumber("CRESTHALL_RECORDER_SLEEP_MS", 0);
    if (sleep_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
    return EnvNumber("CRESTHALL_RECORDER_EXIT", 0);
}
