/*
 * Creates an upload file below a given folder and writes to it up to a size limit. The client's
 * name is split into parts, and Create walks them one directory descriptor at a time before making
 * the file. The UploadFile then owns both the file and its folder descriptor, so Discard can
 * delete by leaf name.
 */
#include "relaynet/upload_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace relaynet {
namespace {

bool HasDrivePrefix(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// Closes a descriptor unless it was handed on.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

}  // namespace

// Both slashes separate, and empty or "." parts are dropped: "a/./b\c" gives a, b, c. An absolute
// name, a drive prefix, a ".." part or a name with no parts left gives nullopt.
std::optional<std::vector<std::string>> SplitUploadName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || HasDrivePrefix(name))
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With start equal to the size, a trailing slash yields one last empty part, which is skipped;
    // the next start is past the end.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

std::unique_ptr<UploadFile> UploadFile::Create(const std::string& folder, std::string_view name,
                                               std::uint64_t max_bytes) {
    const auto parts = SplitUploadName(name);
    if (!parts) return nullptr;
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return nullptr;
    for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
        const char* part = (*parts)[i].c_str();
        if (::mkdirat(dir.get(), part, 0755) != 0 && errno != EEXIST) return nullptr;
        // O_NOFOLLOW covers only the last component of a path, so each folder is opened by itself,
        // relative to the one before.
        const int next = ::openat(dir.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return nullptr;  // a link or a file where a folder should be
        dir.reset(next);
    }
    const std::string& leaf = parts->back();
    // An existing file is replaced; a link in its place is removed, not followed.
    if (::unlinkat(dir.get(), leaf.c_str(), 0) != 0 && errno != ENOENT) return nullptr;
    const int fd =
        ::openat(dir.get(), leaf.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    return std::unique_ptr<UploadFile>(new UploadFile(dir.release(), fd, leaf, max_bytes));
}

UploadFile::UploadFile(int folder_fd, int fd, std::string leaf, std::uint64_t max_bytes)
    : folder_fd_(folder_fd), fd_(fd), leaf_(std::move(leaf)), max_bytes_(max_bytes) {}

UploadFile::~UploadFile() {
    if (fd_ >= 0) ::close(fd_);
    if (folder_fd_ >= 0) ::close(folder_fd_);
}

bool UploadFile::Append(std::string_view data) {
    if (fd_ < 0) return false;
    // The limit is checked before writing, so data that would pass it is refused whole. Comparing
    // by subtraction avoids overflow.
    if (data.size() > max_bytes_ || position_ > max_bytes_ - data.size()) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done,
                                   static_cast<off_t>(position_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Bytes written before a failure still count, so position_ matches what reached the file even
    // when the result is false.
    position_ += done;
    return done == data.size();
}

void UploadFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the file closed, so a later Append returns false and the destructor does not close it
    // twice.
    fd_ = -1;
    if (folder_fd_ >= 0) ::unlinkat(folder_fd_, leaf_.c_str(), 0);
}

}  // namespace relaynet
