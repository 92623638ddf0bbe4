/*
 * Cuts path texts at their last separator or dot and asks the file system about existence and
 * size. The cutting functions work on the text alone and never touch the disk. The size functions
 * rest on GetFileSize64 and its -1 for failure.
 */
#include "base/file_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/proc/folders.h"

namespace lectern {
namespace {

std::size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

std::string GetExeDir() { return crest::proc::ProgramFolder() + "/"; }

bool FileExists(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

std::string GetFileFolder(std::string_view path) {
    std::size_t at = LastSeparator(path);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

std::string GetFileNameFromPath(std::string_view path) {
    std::size_t at = LastSeparator(path);
    return at == std::string_view::npos ? std::string(path) : std::string(path.substr(at + 1));
}

std::string GetFileTitleFromName(std::string_view name) {
    std::size_t at = name.rfind('.');
    return at == std::string_view::npos ? std::string() : std::string(name.substr(0, at));
}

// Expects a bare file name, since the search for the dot does not stop at separators: "a.b/c"
// gives "b/c".
std::string GetFileExtension(std::string_view name) {
    std::size_t at = name.rfind('.');
    return at == std::string_view::npos ? std::string(name) : std::string(name.substr(at + 1));
}

std::int64_t GetFileSize64(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::string GetFileSizeText(const std::string& path) { return std::to_string(GetFileSize64(path)); }

bool IsFileLargerThan(const std::string& path, double limit_mb) {
    std::int64_t size = GetFileSize64(path);
    // The -1 of an unreadable file fails the first test. The second needs at least 1,025 whole
    // KiB, so a file of exactly 1 MiB gives false even for a limit of 0.5.
    return size > 1024 && size / 1024 > 1024 &&
           static_cast<double>(size) / 1024.0 / 1024.0 > limit_mb;
}

}  // namespace lectern
