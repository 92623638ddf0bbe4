#pragma once
// A private copy of the test helper under a name no other run uses, so that
// lookups and kills by image name only ever meet this run's processes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace proc_test {

inline const std::string& HelperPath() {
    static const std::string path = [] {
        std::string name = "CrestHelp" + std::to_string(::getpid() % 100000);
        std::filesystem::path target = std::filesystem::path(std::getenv("TMPDIR")) / name;
        std::filesystem::copy_file(PROC_HELPER, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target.string();
    }();
    return path;
}

inline std::string HelperName() { return std::filesystem::path(HelperPath()).filename().string(); }

}  // namespace proc_test
