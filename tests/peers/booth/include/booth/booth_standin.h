#pragma once
// For tests that start the booth stand-in: a private copy of the program (so
// that copies other tests start at the same time are of another path), its
// records read back, and whether a process still lives.

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace crest::peers {

// One start of the stand-in as its record file tells it.
struct BoothStart {
    pid_t pid = 0;
    std::vector<std::string> args;
    pid_t child = 0;  // the child it started, 0 for none
};

// Copies the stand-in to `folder`/`name` and gives its path.
inline std::string InstallBoothCopy(const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::filesystem::copy_file(BOOTH_STANDIN_BIN, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

inline std::vector<BoothStart> ReadBoothStarts(const std::string& record_file) {
    std::ifstream in(record_file);
    std::vector<BoothStart> starts;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "start") {
            BoothStart start;
            std::size_t count = 0;
            words >> start.pid >> count;
            for (std::size_t i = 0; i < count && std::getline(in, line); ++i)
                start.args.push_back(line);
            starts.push_back(start);
        } else if (word == "child" && !starts.empty()) {
            words >> starts.back().child;
        }
    }
    return starts;
}

// True while `pid` runs (a zombie no longer counts).
inline bool ProcessLives(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' &&
           text[close + 2] != 'X';
}

// Ends the stand-ins of that record whose program lies under `folder` and
// that still run (what a failed test left behind).
inline void EndBoothsStartedFrom(const std::string& record_file, const std::string& folder) {
    for (const BoothStart& start : ReadBoothStarts(record_file)) {
        std::error_code ec;
        const std::string exe =
            std::filesystem::read_symlink("/proc/" + std::to_string(start.pid) + "/exe", ec);
        if (!ec && exe.rfind(folder, 0) == 0) ::kill(start.pid, SIGKILL);
    }
}

}  // namespace crest::peers
