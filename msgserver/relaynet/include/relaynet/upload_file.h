#pragma once
// A file a client uploads in save mode, created strictly beneath the save
// folder: every folder on the way is opened with O_NOFOLLOW relative to the
// one before, so neither "..", an absolute path, a drive prefix nor a
// symbolic link can lead the file out of the folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaynet {

// The components of a client's relative name ("a/b\\c.txt" -> a, b, c.txt);
// nullopt for a name that is empty, absolute, has a drive prefix or climbs
// with "..". Empty and "." components are skipped.
std::optional<std::vector<std::string>> SplitUploadName(std::string_view name);

class UploadFile {
  public:
    // Creates the file `name` (UTF-8) beneath `folder` (empty: the current
    // folder), making missing sub-folders and replacing an existing file.
    // nullptr when the name is refused or the file cannot be created.
    static std::unique_ptr<UploadFile> Create(const std::string& folder, std::string_view name,
                                              std::uint64_t max_bytes);
    ~UploadFile();
    UploadFile(const UploadFile&) = delete;
    UploadFile& operator=(const UploadFile&) = delete;

    // Writes at the file's write position and moves it on. False when the
    // write fails or would pass the size limit.
    bool Append(std::string_view data);
    // Removes the file (an upload over the limit); the handle is closed.
    void Discard();
    std::uint64_t position() const { return position_; }

  private:
    UploadFile(int folder_fd, int fd, std::string leaf, std::uint64_t max_bytes);

    int folder_fd_ = -1;  // the folder that holds the file, for Discard
    int fd_ = -1;
    std::string leaf_;
    std::uint64_t max_bytes_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace relaynet
