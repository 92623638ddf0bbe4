#pragma once
// A program folder of the test's own: every entry of the build's program
// folder linked into a folder of the test home, so what the control writes
// "beside the program" (the background file) stays with this test. Entries
// named in `leaveOut` are not linked: the test puts its own there.

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/proc/folders.h"

namespace crest::ink::testing {

inline std::string UseOwnProgramFolder(std::initializer_list<std::string> leaveOut = {}) {
    namespace fs = std::filesystem;
    const fs::path real = proc::ProgramFolder();
    const char* home = std::getenv("CRESTHALL_TEST_HOME");
    const fs::path own =
        fs::path(home != nullptr ? home : fs::temp_directory_path().string()) / "program";
    fs::create_directories(own);
    for (const auto& entry : fs::directory_iterator(real)) {
        const fs::path link = own / entry.path().filename();
        const std::string name = entry.path().filename().string();
        bool left = name == "WallPaper2.bmp";
        for (const std::string& out : leaveOut) left = left || name == out;
        if (left || fs::exists(fs::symlink_status(link))) continue;
        fs::create_symlink(entry.path(), link);
    }
    fs::permissions(own, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    setenv("CRESTHALL_PROGRAM_DIR", own.c_str(), 1);
    return own.string();
}

}  // namespace crest::ink::testing
