/*
 * Looks up the machine's own host name and returns the last IPv4 address the resolver lists, or an
 * empty string when a lookup fails.
 */
#include "relaynet/local_ip.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace relaynet {

std::string LocalIpv4Address() {
    char host[256] = {};
    // One byte is held back, so the zeroed array still ends the name if it was cut short.
    if (::gethostname(host, sizeof(host) - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0) return {};
    std::string last;
    for (addrinfo* it = found; it != nullptr; it = it->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(it->ai_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr) last = text;
    }
    ::freeaddrinfo(found);
    return last;
}

}  // namespace relaynet
