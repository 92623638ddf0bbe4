#include "shell/notice_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace lectern {
namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `fd` is ready for `events` or the deadline passes; the poll's
// result (0 on time-out).
int WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, RemainingMs(deadline));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

}  // namespace

NoticeSocket::NoticeSocket() : alive_(std::make_shared<bool>(true)) {}

NoticeSocket::~NoticeSocket() {
    *alive_ = false;
    Close();
}

bool NoticeSocket::Fail(const std::string& what, int error) {
    last_error_ = what + (error != 0 ? std::string(": ") + std::strerror(error) : "");
    return false;
}

bool NoticeSocket::Create() {
    Close();
    fd_ = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return Fail("socket", errno);
    // One socket for both address families: IPv4 addresses as mapped ones.
    int off = 0;
    ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off));
    return true;
}

bool NoticeSocket::Connect(const std::string& address, int port, std::chrono::milliseconds limit) {
    if (fd_ < 0 || connected_) return Fail("connect: no fresh socket", 0);
    if (port <= 0 || port > 65535) return Fail("connect: no port", 0);
    sockaddr_in6 peer{};
    peer.sin6_family = AF_INET6;
    peer.sin6_port = htons(static_cast<std::uint16_t>(port));
    in_addr v4{};
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        peer.sin6_addr.s6_addr[10] = 0xFF;
        peer.sin6_addr.s6_addr[11] = 0xFF;
        std::memcpy(&peer.sin6_addr.s6_addr[12], &v4, sizeof(v4));
    } else if (::inet_pton(AF_INET6, address.c_str(), &peer.sin6_addr) != 1) {
        return Fail("connect: not a numeric address", 0);
    }

    const Clock::time_point deadline = Clock::now() + limit;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) return Fail("connect", errno);
        const int ready = WaitFor(fd_, POLLOUT, deadline);
        if (ready == 0) return Fail("connect: timed out", 0);
        if (ready < 0) return Fail("connect", errno);
        int error = 0;
        socklen_t size = sizeof(error);
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0) return Fail("connect", error);
    }
    connected_ = true;
    if (QCoreApplication::instance() != nullptr) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
    }
    return true;
}

bool NoticeSocket::Send(std::string_view bytes, std::chrono::milliseconds limit) {
    if (!connected_) return Fail("send: not connected", 0);
    const Clock::time_point deadline = Clock::now() + limit;
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int ready = WaitFor(fd_, POLLOUT, deadline);
            if (ready > 0) continue;
            return Fail("send: timed out", 0);
        }
        return Fail("send", errno);
    }
    return true;
}

int NoticeSocket::Receive(char* buffer, int size) {
    if (fd_ < 0 || size <= 0) return -1;
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, static_cast<std::size_t>(size), 0);
        if (n >= 0) return static_cast<int>(n);
        if (errno == EINTR) continue;
        Fail("receive", errno);
        return -1;
    }
}

void NoticeSocket::Close() {
    if (notifier_) {
        notifier_->setEnabled(false);
        // The notifier whose notice runs now goes once that is done.
        if (in_notice_) {
            notifier_.release()->deleteLater();
        } else {
            notifier_.reset();
        }
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connected_ = false;
}

void NoticeSocket::OnReceive(int) {}
void NoticeSocket::OnClose(int) {}

void NoticeSocket::OnReadable() {
    char probe = 0;
    const ssize_t n = ::recv(fd_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    const int error = n < 0 ? errno : 0;
    const std::shared_ptr<bool> alive = alive_;
    in_notice_ = true;
    if (n > 0) {
        OnReceive(0);
    } else {
        // The connection ended: nothing more can be sent on it.
        connected_ = false;
        notifier_->setEnabled(false);
        OnClose(error);
    }
    // The notice may have destroyed this object.
    if (*alive) in_notice_ = false;
}

}  // namespace lectern
