#include "platform/proc/folders.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/proc/private_files.h"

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

std::string UserDataFolder(std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        // A shared fallback (the temporary folder) would let another user
        // plant or read what the suite keeps there.
        *error = "no data folder: neither XDG_DATA_HOME nor HOME is set";
        std::fprintf(stderr, "%s\n", error->c_str());
        return {};
    }
    const std::string dir = base + "/cresthall";
    if (!EnsurePrivateFolder(dir, kOthersMayWrite, error)) {
        *error = "the data folder is refused: " + *error;
        std::fprintf(stderr, "%s\n", error->c_str());
        return {};
    }
    return dir;
}

std::string DataFolder(std::string* error) {
    // Tests run the build's programs with a home of their own: never write
    // into the shared build folder then. A program folder that others may
    // write to is no place for logs and packages either.
    if (std::getenv("CRESTHALL_TEST_HOME") == nullptr) {
        std::string program = ProgramFolder();
        if (::access(program.c_str(), W_OK) == 0 &&
            IsPrivateFolder(program, kOthersMayWrite, nullptr))
            return program;
    }
    return UserDataFolder(error);
}

}  // namespace crest::proc
