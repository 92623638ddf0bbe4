#pragma once
// Folders and files that belong to this user alone. The suite keeps its
// settings, secrets, logs and the packages it runs in them, so another local
// user must be able neither to plant nor to swap what lies there. A path is
// refused when it is a link, of the wrong kind, owned by someone else, or open
// to others in the way the caller forbids.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace crest::proc {

// Mode bits a caller may forbid: writable by group or others (enough to plant
// or swap an entry), or any access at all by group or others.
inline constexpr mode_t kOthersMayWrite = 0022;
inline constexpr mode_t kOthersMayAccess = 0077;

// An owned file descriptor, closed when it goes.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    int Release();
    void Reset(int fd = -1);

  private:
    int fd_ = -1;
};

// Makes `path` a folder of ours: missing folders on the way are created with
// mode 0700; the last one must then be a real folder (not a link), owned by
// the effective user, with none of the `forbidden` mode bits. An existing
// folder is never re-moded. False with the reason in *error.
bool EnsurePrivateFolder(const std::string& path, mode_t forbidden, std::string* error);

// The same check on an existing folder, creating nothing.
bool IsPrivateFolder(const std::string& path, mode_t forbidden, std::string* error);

// Opens the regular file at `path` with `flags` (O_CLOEXEC and O_NOFOLLOW are
// added) and refuses it when it is a link, not a regular file, owned by
// someone else, reached by more than one name (a hard link can be planted to
// a file of ours), or has any of the `forbidden` mode bits. `mode` is used
// when O_CREAT creates it. An invalid descriptor with the reason in *error.
UniqueFd OpenPrivateFile(const std::string& path, int flags, mode_t forbidden, std::string* error,
                         mode_t mode = 0600);

// Writes all of `bytes` to `fd`, going on after a write cut short or
// interrupted by a signal. False on an error (errno says which).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace crest::proc
