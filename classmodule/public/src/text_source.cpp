#include "text_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace deskpanel {

TextSource::TextSource(const std::string& path) {
    // Opening a pipe without O_NONBLOCK waits for a writer; the kind is
    // checked on the opened descriptor, so nothing can be swapped in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
}

TextSource::~TextSource() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t TextSource::Read(char* data, std::size_t size) {
    if (fd_ < 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

std::size_t TextSource::ReadFull(char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const std::size_t n = Read(data + got, size - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

bool TextSource::Rewind() { return fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0; }

}  // namespace deskpanel
