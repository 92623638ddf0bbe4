/*
 * Copies a file into an anonymous memory file and seals it, so that the bytes checked are the
 * bytes run. The seals come last because the copy could not be filled once they are on. RunPath
 * reaches the copy through this process's descriptor, so the path works only while the object and
 * the process live.
 */
#include "patchpull/sealed_package.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace patchpull {
namespace {

using crest::proc::UniqueFd;

constexpr std::size_t kChunkBytes = 64 * 1024;
// SHRINK and GROW fix the length, WRITE fixes the bytes, and SEAL stops any later change to the
// set of seals.
constexpr unsigned kAllSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

std::string Errno(const char* doing) { return std::string(doing) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take less than asked: if 4096 of 65536 bytes go out, the next round starts
        // there with 61440 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<SealedPackage> SealedPackage::Seal(const std::string& path, const std::string& name,
                                                 std::string* error) {
    UniqueFd source =
        crest::proc::OpenPrivateFile(path, O_RDONLY, crest::proc::kOthersMayWrite, error);
    if (!source) return std::nullopt;
    // Without MFD_ALLOW_SEALING the later F_ADD_SEALS would fail. The name is only a label, but
    // one over 249 bytes makes the call fail.
    UniqueFd copy(::memfd_create(name.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!copy) {
        *error = Errno("cannot make the sealed copy");
        return std::nullopt;
    }
    std::vector<char> chunk(kChunkBytes);
    std::uint64_t size = 0;
    for (;;) {
        const ssize_t n = ::read(source.get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = Errno("cannot read the package");
            return std::nullopt;
        }
        if (n == 0) break;
        if (!WriteAll(copy.get(), chunk.data(), static_cast<std::size_t>(n))) {
            *error = Errno("cannot fill the sealed copy");
            return std::nullopt;
        }
        size += static_cast<std::uint64_t>(n);
    }
    // Read and run by the owner only; then nothing may change it any more.
    if (::fchmod(copy.get(), 0500) != 0 || ::fcntl(copy.get(), F_ADD_SEALS, kAllSeals) != 0) {
        *error = Errno("cannot seal the copy");
        return std::nullopt;
    }
    return SealedPackage(std::move(copy), size);
}

// Uses the pid because /proc/self would mean the other process when another one opens the path.
std::string SealedPackage::RunPath() const {
    return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd_.get());
}

}  // namespace patchpull
