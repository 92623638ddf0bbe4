#include "platform/proc/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace crest::proc {
namespace fs = std::filesystem;

std::string ProgramFolder() {
    if (const char* env = std::getenv("CRESTHALL_PROGRAM_DIR"); env != nullptr && *env != '\0')
        return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string UserDataFolder() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    fs::path dir = base / "cresthall";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string();
}

std::string DataFolder() {
    // Tests run the build's programs with a home of their own: never write
    // into the shared build folder then.
    if (std::getenv("CRESTHALL_TEST_HOME") == nullptr) {
        std::string program = ProgramFolder();
        if (::access(program.c_str(), W_OK) == 0) return program;
    }
    return UserDataFolder();
}

}  // namespace crest::proc
