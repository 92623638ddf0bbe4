/*
 * The lock is an flock on a file in the user's private runtime folder, so the kernel keeps its
 * state and drops it when the holder goes. TryAcquire gets the folder from RuntimeFolder, builds
 * the file name with SafeName, then opens and locks the file without waiting. The locked
 * descriptor moves into the returned object, whose lifetime is the time the mutex is held.
 */
#include "platform/proc/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/proc/private_files.h"

namespace crest::proc {
namespace {

std::string SafeName(std::string_view name) {
    std::string safe;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    // An empty name becomes "_" and ".x" becomes "_.x", so the lock file is never hidden.
    // Different names can meet in one lock: "a b" and "a_b" both give "a_b".
    if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');
    return safe;
}

}  // namespace

std::string RuntimeFolder() {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime != '\0')
        folder = std::string(runtime) + "/cresthall";
    else
        folder = "/tmp/cresthall-" + std::to_string(::geteuid());
    return EnsurePrivateFolder(folder, kOthersMayWrite, nullptr) ? folder : std::string();
}

std::unique_ptr<NamedMutex> NamedMutex::TryAcquire(std::string_view name, Result* result,
                                                   std::string* error) {
    auto fail = [&](Result why, std::string text) -> std::unique_ptr<NamedMutex> {
        if (result != nullptr) *result = why;
        if (error != nullptr) *error = std::move(text);
        return nullptr;
    };
    std::string folder = RuntimeFolder();
    if (folder.empty()) return fail(Result::kError, "no private runtime folder for the lock");
    std::string path = folder + "/" + SafeName(name) + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return fail(Result::kError, "cannot open " + path + ": " + std::strerror(errno));
    // An flock belongs to this opening of the file, so a second TryAcquire in the same process
    // also finds it held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return fail(Result::kAlreadyHeld, path + " is held");
        return fail(Result::kError, "cannot lock " + path + ": " + std::strerror(why));
    }
    // The holder's pid, for people looking at the file.
    std::string pid = std::to_string(::getpid()) + "\n";
    // Written only once the lock is ours, so a failed attempt leaves the holder's pid in place.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t written = ::write(fd, pid.data(), pid.size());
        (void)written;
    }
    if (result != nullptr) *result = Result::kAcquired;
    return std::unique_ptr<NamedMutex>(new NamedMutex(fd, std::move(path)));
}

// The file itself stays: removing it could let one process lock a new file while another still
// holds the old one.
NamedMutex::~NamedMutex() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace crest::proc
