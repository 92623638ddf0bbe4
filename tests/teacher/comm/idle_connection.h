#pragma once
// A connection to the classroom server that never says a word, as the
// idle connections that would hold its places and descriptors.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

namespace crest::comm::testing {

// Connects from 127.0.1.1 + `index` to the loopback port without waiting
// for the handshake; the descriptor stays the caller's.
inline int IdleConnection(int port, int index) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000101 + static_cast<std::uint32_t>(index));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from));
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    return fd;
}

}  // namespace crest::comm::testing
