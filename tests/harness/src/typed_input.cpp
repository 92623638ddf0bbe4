/*
 * Replaces this process's standard input with a pipe that the test writes to, and puts the
 * original back in the destructor.
 */
#include "harness/typed_input.h"

#include <unistd.h>

#include <cstring>

namespace crest::harness {

TypedInput::TypedInput() {
    if (::pipe(fds_) != 0) return;
    saved_ = ::dup(STDIN_FILENO);
    ::dup2(fds_[0], STDIN_FILENO);
}

TypedInput::~TypedInput() {
    if (saved_ >= 0) {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

bool TypedInput::Type(const char* text) {
    // The closing NUL is not sent, and a newline only if `text` has one.
    const std::size_t size = std::strlen(text);
    return fds_[1] >= 0 && ::write(fds_[1], text, size) == static_cast<ssize_t>(size);
}

}  // namespace crest::harness
