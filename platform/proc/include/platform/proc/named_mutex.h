#pragma once
// A named mutex between the processes of one user, for "only one copy runs":
// an advisory lock (flock) on a file named after the mutex in the user's
// runtime folder. The lock goes with the holder: when the process ends, even
// by a crash, the next start can take it.

#include <memory>
#include <string>
#include <string_view>

namespace crest::proc {

// $XDG_RUNTIME_DIR/cresthall when XDG_RUNTIME_DIR is set, else
// /tmp/cresthall-<uid>; created 0700, and refused (empty result) when it is
// not a folder of the calling user that only that user may write.
std::string RuntimeFolder();

class NamedMutex {
  public:
    enum class Result {
        kAcquired,     // this object holds the mutex
        kAlreadyHeld,  // another holder (another process, or another object) has it
        kError,        // the lock file could not be made; see *error
    };

    // Takes the mutex `name` without waiting. Null unless the result is
    // kAcquired. Characters other than letters, digits, '.', '-' and '_' in
    // the name become '_' in the file name.
    static std::unique_ptr<NamedMutex> TryAcquire(std::string_view name, Result* result,
                                                  std::string* error = nullptr);
    ~NamedMutex();  // releases the mutex
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    const std::string& path() const { return path_; }

  private:
    NamedMutex(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_;
    std::string path_;
};

}  // namespace crest::proc
