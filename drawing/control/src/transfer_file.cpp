/*
 * Creates uniquely named files in a private transfers folder under the data folder and ties each
 * file's life to one object. Create reserves the name on disk, a move hands over the duty to
 * delete, and the destructor deletes. An empty path_ means that nothing is owned.
 */
#include "drawing/control/transfer_file.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/proc/folders.h"
#include "platform/proc/private_files.h"

namespace crest::ink {

std::string TransferFile::Folder(std::string* error) {
    const std::string data = proc::DataFolder(error);
    if (data.empty()) return {};
    const std::string folder = data + "/transfers";
    if (!proc::EnsurePrivateFolder(folder, proc::kOthersMayAccess, error)) return {};
    return folder;
}

std::optional<TransferFile> TransferFile::Create(const std::string& suffix, std::string* error) {
    const std::string folder = Folder(error);
    if (folder.empty()) return std::nullopt;
    const std::string pattern = folder + "/transfer-XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps rewrites the six X in place, hence the writable, terminated buffer, and needs the
    // length of what follows them: 4 for ".png".
    const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        if (error != nullptr) *error = "cannot make a transfer file in " + folder;
        return std::nullopt;
    }
    close(fd);
    return TransferFile(std::string(name.data()));
}

TransferFile::~TransferFile() {
    if (!path_.empty()) unlink(path_.c_str());
}

TransferFile::TransferFile(TransferFile&& other) noexcept : path_(std::move(other.path_)) {
    // A moved-from string may keep its text, and then both objects would delete the same file.
    other.path_.clear();
}

TransferFile& TransferFile::operator=(TransferFile&& other) noexcept {
    if (this != &other) {
        if (!path_.empty()) unlink(path_.c_str());
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

}  // namespace crest::ink
