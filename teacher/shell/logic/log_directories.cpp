#include "shell/log_directories.h"

#include <glog/logging.h>

#include <filesystem>
#include <system_error>

namespace lectern {

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    const bool exists = std::filesystem::is_directory(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        LOG(ERROR) << "DirectoryExists " << path << " : " << ec.message();
        return false;
    }
    return exists;
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    const bool created = std::filesystem::create_directories(path, ec);
    if (ec) {
        LOG(ERROR) << "CreateDirectories " << path << " : " << ec.message();
        return false;
    }
    return created;
}

}  // namespace lectern
