#pragma once
// A private copy of the test helper under a name no other run uses, so that
// lookups and kills by image name only ever meet this run's processes.

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace proc_test {

// "CH<pid>hp": this process's pid in full, so no two live runs share a name,
// and at most 13 bytes, so the kernel's short name holds it whole.
inline std::string HelperNameFor(pid_t pid) { return "CH" + std::to_string(pid) + "hp"; }

// A pattern with '*' that this run's helper matches and no other run's does:
// the letter after the pid ends the number.
inline std::string HelperPattern() { return "CH" + std::to_string(::getpid()) + "h*"; }

inline const std::string& HelperPath() {
    static const std::string path = [] {
        std::string name = HelperNameFor(::getpid());
        std::filesystem::path target = std::filesystem::path(std::getenv("TMPDIR")) / name;
        std::filesystem::copy_file(PROC_HELPER, target,
                                   std::filesystem::copy_options::overwrite_existing);
        return target.string();
    }();
    return path;
}

inline std::string HelperName() { return std::filesystem::path(HelperPath()).filename().string(); }

}  // namespace proc_test
