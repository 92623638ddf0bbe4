/*
 * Relays each accepted client on a thread of its own, while one more thread accepts. Both sockets
 * of a pair are recorded in fds_ and stay open even after their relay thread has returned; Stop
 * closes them. Stop works in a fixed order: set stopping_, wake the threads by shutting sockets
 * down, join them, then close. stopping_ is not set back, so an object serves for one Start.
 */
#include "silent_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brokerlink_test {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Moves what `from` has to `to`: false when `from` closed or a send failed.
bool Pass(int from, int to) {
    char buffer[65536];
    const ssize_t n = ::recv(from, buffer, sizeof(buffer), 0);
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the test program. A short send counts as failure too.
    return n > 0 && ::send(to, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) == n;
}

}  // namespace

SilentLink::~SilentLink() { Stop(); }

bool SilentLink::Start(int listen_port, int server_port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    const sockaddr_in address = Loopback(listen_port);
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 8) != 0) {
        // A socket that could not be bound stays in listener_ for Stop to close. No thread runs
        // yet, and port() still gives 0.
        return false;
    }
    listen_port_ = listen_port;
    server_port_ = server_port;
    // The ports are stored before the thread starts, because relays read server_port_ without the
    // lock.
    acceptor_ = std::thread([this] { Accept(); });
    return true;
}

void SilentLink::Stop() {
    stopping_ = true;
    // On Linux this makes a blocked accept4 return with an error; closing the descriptor would not
    // reliably wake it.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> relays;
    {
        std::lock_guard lock(mutex_);
        for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
        // The threads are taken out and joined without the lock: a relay that is just starting
        // needs mutex_ to record its server socket, and joining it under the lock would deadlock.
        relays.swap(relays_);
    }
    for (auto& relay : relays) relay.join();
    std::lock_guard lock(mutex_);
    // Closing waits until the threads are gone, so that a descriptor number cannot be reused while
    // a relay still polls it.
    for (int fd : fds_) ::close(fd);
    fds_.clear();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

void SilentLink::Accept() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0 || stopping_) {
            // This client never reaches fds_, so Stop would not close it.
            if (client >= 0) ::close(client);
            return;
        }
        ++connections_;
        std::lock_guard lock(mutex_);
        fds_.push_back(client);
        relays_.emplace_back([this, client] { Relay(client); });
    }
}

void SilentLink::Relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    {
        std::lock_guard lock(mutex_);
        fds_.push_back(server);
    }
    const sockaddr_in address = Loopback(server_port_);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return;
    }
    // Client to server until the server's first answer has gone back.
    bool answered = false;
    while (!answered && !stopping_) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        // The 50 ms limit lets the loop look at stopping_ again when neither side sends.
        if (::poll(ends, 2, 50) <= 0) continue;
        // A hang-up goes through Pass as well: its recv returns 0 at the end of the stream, and
        // the relay returns.
        if ((ends[0].revents & (POLLIN | POLLHUP)) != 0 && !Pass(client, server)) return;
        if ((ends[1].revents & (POLLIN | POLLHUP)) != 0) {
            if (!Pass(server, client)) return;
            answered = true;
        }
    }
    // Silent from here on: nothing is read, nothing passed, until the end.
    while (!stopping_) ::usleep(20000);
}

}  // namespace brokerlink_test
