/*
 * Owns a socket descriptor, with -1 standing for none; Release gives it up and Close leaves -1
 * behind, so it is not closed twice.
 */
#include "screencast/socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace crest::cast {

Socket::~Socket() { Close(); }

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int Socket::Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void Socket::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Socket::Shutdown() const {
    // The descriptor stays open, so its number cannot be reused while another thread still polls
    // or reads it.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void Socket::ResetOnClose() const {
    // Lingering for zero seconds makes close discard unsent data and reset the TCP connection.
    const linger reset{1, 0};
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

// Returns an empty string when the peer cannot be read or is not IPv4.
std::string PeerAddress(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        addr.sin_family != AF_INET) {
        return {};
    }
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    return text;
}

}  // namespace crest::cast
