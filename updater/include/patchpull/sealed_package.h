#pragma once
// The package as it is checked and run. The downloaded file is opened once,
// without following a link, and copied into a sealed memory file; the seals
// stop every writer, its owner and root included. The signature is checked
// over that copy and the package is started from it, so the program that runs
// reads exactly the bytes that were checked, whatever happens to the file in
// the package folder meanwhile (a launcher may wait minutes for a password).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/proc/private_files.h"

namespace patchpull {

class SealedPackage {
  public:
    // Copies the file at `path`: a regular file of ours with one name, not a
    // link. `name` labels the copy. nullopt with the reason in *error.
    static std::optional<SealedPackage> Seal(const std::string& path, const std::string& name,
                                             std::string* error);

    int fd() const { return fd_.get(); }
    std::uint64_t size() const { return size_; }
    // The copy as a path that another program can start: "/proc/<pid>/fd/<n>"
    // of this process. It stays valid while this object lives.
    std::string RunPath() const;

  private:
    SealedPackage(crest::proc::UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}

    crest::proc::UniqueFd fd_;
    std::uint64_t size_ = 0;
};

}  // namespace patchpull
