/*
 * Provides a tmpfs of a fixed size so that tests can meet a full disk. The constructor mounts it
 * and leaves either mounted_ set or a reason in error_; mounting normally needs privileges, so a
 * caller has to be ready for the second case. Fill and the destructor do nothing unless the mount
 * succeeded.
 */
#include "harness/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace crest::harness {

SmallDisk::SmallDisk(std::string folder, std::size_t bytes) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error_ = "cannot make " + folder_ + ": " + ec.message();
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        error_ = "a tmpfs cannot be mounted on " + folder_ + " here: " + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // A lazy unmount works even while files on the disk are still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::Fill() {
    if (!mounted_) return false;
    const std::string filler = folder_ + "/.filler";
    // Appending lets a second call go on filling after space has been freed.
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 0);
    bool full = false;
    for (;;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n > 0) continue;
        // Only ENOSPC counts as full; another error makes Fill return false.
        full = n < 0 && errno == ENOSPC;
        break;
    }
    // The last partial block, byte by byte, so not even a byte is left.
    while (full && ::write(fd, block.data(), 1) == 1) {
    }
    ::close(fd);
    return full;
}

}  // namespace crest::harness
