#include "platform/proc/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace crest::proc {
namespace {

std::string Why(const std::string& path, const char* what) { return path + " " + what; }

std::string Errno(const std::string& path, const char* doing) {
    return std::string("cannot ") + doing + " " + path + ": " + std::strerror(errno);
}

// Checks the owner and the mode of something already found to be of the right kind.
bool OwnedAndClosed(const struct stat& st, const std::string& path, mode_t forbidden,
                    std::string* error) {
    // The effective user counts, since new files and folders are created under that identity.
    if (st.st_uid != ::geteuid()) {
        *error = Why(path, "belongs to another user");
        return false;
    }
    if ((st.st_mode & forbidden) != 0) {
        *error = Why(path, "is open to other users");
        return false;
    }
    return true;
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Release empties the other object before Reset closes our old descriptor, so each descriptor
    // keeps a single owner.
    if (this != &other) Reset(other.Release());
    return *this;
}

int UniqueFd::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

bool IsPrivateFolder(const std::string& path, mode_t forbidden, std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    struct stat st {};
    // lstat reports a link itself, where stat would report the folder it points to.
    if (::lstat(path.c_str(), &st) != 0) {
        *error = Errno(path, "look at");
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        *error = Why(path, "is a link");
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = Why(path, "is no folder");
        return false;
    }
    return OwnedAndClosed(st, path, forbidden, error);
}

bool EnsurePrivateFolder(const std::string& path, mode_t forbidden, std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    if (path.empty()) {
        *error = "no folder named";
        return false;
    }
    // Every missing folder on the way, top down, owner-only.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // For "/a/b/c" this makes "/a" and then "/a/b"; the search starts at index 1 to skip the
        // root's slash. Folders already there are accepted as they are, and only the last one is
        // checked.
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = Errno(part, "create");
            return false;
        }
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = Errno(path, "create");
        return false;
    }
    // Runs whether mkdir made the folder or found something there, because EEXIST is also the
    // answer for a plain file or a link.
    return IsPrivateFolder(path, forbidden, error);
}

UniqueFd OpenPrivateFile(const std::string& path, int flags, mode_t forbidden, std::string* error,
                         mode_t mode) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    // Non-blocking only while opening, so a planted FIFO cannot hold the caller.
    UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, mode));
    if (!fd) {
        *error = errno == ELOOP ? Why(path, "is a link") : Errno(path, "open");
        return {};
    }
    // The file status flag is taken off again unless the caller asked for it, so later reads and
    // writes behave as requested.
    if ((flags & O_NONBLOCK) == 0)
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    struct stat st {};
    // Asking the descriptor rather than the path means the file judged is the one opened, even if
    // the name is swapped meanwhile.
    if (::fstat(fd.get(), &st) != 0) {
        *error = Errno(path, "look at");
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        *error = Why(path, "is no regular file");
        return {};
    }
    // A count of 0, a file deleted since it was opened, is refused as well. The early returns
    // close the descriptor through fd's destructor.
    if (st.st_nlink != 1) {
        *error = Why(path, "has more than one name");
        return {};
    }
    if (!OwnedAndClosed(st, path, forbidden, error)) return {};
    return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace crest::proc
