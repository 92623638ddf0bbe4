#include "peer_link.h"

#include <spdlog/spdlog.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QTimer>

#include "peer_directory.h"
#include "platform/thread/named_thread.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "window_table.h"

namespace crest::win::detail {
namespace {

// The socket's address: its path, or, when the path does not fit an address
// (deep test folders), an abstract name derived from the path, which both
// sides derive alike. Returns the address length.
socklen_t MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return sizeof(address);
    }
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : path) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    char name[64];
    const int length = std::snprintf(name, sizeof(name), "cresthall-win-%016llx",
                                     static_cast<unsigned long long>(hash));
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

void Carry(const WireMessage& message) {
    switch (message.kind) {
        case WireKind::kPost:
            if (ProcessOfWindow(message.hwnd) == getpid()) {
                PostMessage(message.hwnd, message.id, message.wparam, message.lparam);
            }
            break;
        case WireKind::kBroadcast:
            for (const WindowInfo& w : WindowTable::Instance().TopLevel()) {
                PostMessage(w.hwnd, message.id, message.wparam, message.lparam);
            }
            break;
        case WireKind::kShow:
            if (ProcessOfWindow(message.hwnd) == getpid()) {
                ShowWindow(message.hwnd, message.wparam != 0);
            }
            break;
        case WireKind::kEnable:
            if (ProcessOfWindow(message.hwnd) == getpid()) {
                EnableWindow(message.hwnd, message.wparam != 0);
            }
            break;
    }
}

}  // namespace

PeerLink& PeerLink::Instance() {
    static auto* link = new PeerLink;  // never destroyed: its thread runs until exit
    return *link;
}

void PeerLink::Start() {
    std::call_once(start_once_, [this] {
        if (PeerFolder().empty()) return;
        const std::string path = PeerSocketPath(getpid());
        sockaddr_un address{};
        const socklen_t length = MakeAddress(path, address);
        int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            spdlog::warn("win: no socket: {}", std::strerror(errno));
            return;
        }
        unlink(path.c_str());
        int on = 1;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0) {
            spdlog::warn("win: cannot listen on {}: {}", path, std::strerror(errno));
            close(fd);
            return;
        }
        std::atexit(RemoveOwnPeerFiles);
        crest::thread::StartNamed("peer-listen", [this, fd] { Listen(fd); }).detach();
        started_ = true;
    });
    Publish();
}

namespace {

// Moves of a thread with a Qt loop are written at most once per turn of its
// loop: the first of a turn at once, later ones of the same turn together
// at its end. Threads without a Qt loop write every move.
thread_local bool t_deferring = false;  // a write is due when this turn ends
thread_local bool t_dirty = false;      // a move is waiting for that write

}  // namespace

void PeerLink::Publish() {
    if (!started_) return;
    t_dirty = false;  // this write holds it
    Write();
}

void PeerLink::PublishSoon() {
    if (!started_) return;
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    if (loop == nullptr) {
        Write();
        return;
    }
    if (t_deferring) {
        t_dirty = true;
        return;
    }
    Write();
    t_deferring = true;
    QTimer::singleShot(0, loop, [this] { EndOfTurn(); });
}

void PeerLink::EndOfTurn() {
    if (!t_dirty) {
        t_deferring = false;
        return;
    }
    t_dirty = false;
    Write();
    // The turn this write belongs to defers its own changes in turn.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        QTimer::singleShot(0, loop, [this] { EndOfTurn(); });
    else
        t_deferring = false;
}

void PeerLink::Write() {
    std::lock_guard lock(publish_mutex_);
    WritePeerTable(WindowTable::Instance().All());
}

bool PeerLink::Send(int pid, const WireMessage& message) {
    if (PeerFolder().empty()) return false;
    sockaddr_un address{};
    const socklen_t length = MakeAddress(PeerSocketPath(pid), address);
    const auto bytes = EncodeWire(message);
    std::lock_guard lock(send_mutex_);
    if (send_fd_ < 0) send_fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (send_fd_ < 0) return false;
    ssize_t sent = sendto(send_fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                          reinterpret_cast<sockaddr*>(&address), length);
    if (sent != static_cast<ssize_t>(bytes.size())) {
        spdlog::warn("win: message {} to process {} not delivered: {}", message.id, pid,
                     std::strerror(errno));
        return false;
    }
    return true;
}

void PeerLink::Listen(int fd) {
    const uid_t self = geteuid();
    for (;;) {
        std::uint8_t buffer[kWireSize + 1];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec io{buffer, sizeof(buffer)};
        msghdr header{};
        header.msg_iov = &io;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof(control);
        ssize_t n = recvmsg(fd, &header, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            spdlog::warn("win: the window socket failed: {}", std::strerror(errno));
            return;
        }
        // Only processes of this user may reach our windows.
        const ucred* credentials = nullptr;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                credentials = reinterpret_cast<const ucred*>(CMSG_DATA(c));
            }
        }
        if (credentials == nullptr || credentials->uid != self) {
            spdlog::warn("win: dropped a message from another user's process");
            continue;
        }
        auto message = DecodeWire(buffer, static_cast<std::size_t>(n));
        if (!message) {
            spdlog::warn("win: dropped a malformed message of {} bytes", n);
            continue;
        }
        Carry(*message);
    }
}

}  // namespace crest::win::detail
