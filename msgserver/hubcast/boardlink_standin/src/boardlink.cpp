// The stand-in for Boardlink: one UDP socket, a receive thread that posts each
// datagram to a hidden window of the starting thread, which calls back.

#include "boardlink/boardlink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread/named_thread.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"

namespace {

namespace win = crest::win;

constexpr win::MessageId kDatagram = win::kWmUser + 1;
constexpr std::size_t kMaxDatagram = 65507;

class Link {
  public:
    ~Link() { Stop(); }

    std::int16_t Start(const char* group, std::int32_t port, BoardlinkReceive callback) {
        if (group == nullptr || port <= 0 || port > 65535) return 2;
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::inet_pton(AF_INET, group, &destination.sin_addr) != 1) return 2;
        destination_ = destination;
        callback_ = callback;

        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return 3;
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = destination.sin_port;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) return 3;
        if (IN_MULTICAST(ntohl(destination.sin_addr.s_addr))) {
            const unsigned char off = 0;
            const unsigned char ttl = 7;
            ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &off, sizeof(off));
            ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl));
            ip_mreq membership{};
            membership.imr_multiaddr = destination.sin_addr;
            membership.imr_interface.s_addr = htonl(INADDR_ANY);
            // A machine without a multicast route still sends and receives unicast.
            ::setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof(membership));
        }
        if (::pipe2(wake_, O_CLOEXEC) != 0) return 4;

        window_ = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("BoardlinkWindow", "BoardlinkWindow"),
            [this](win::Message& m) -> win::Lresult {
                if (m.id != kDatagram) return win::DefWindowProc(m);
                if (const auto* text = m.Data<std::string>(); text != nullptr && callback_)
                    callback_(text->c_str());
                return 0;
            });
        if (window_->hwnd() == 0) return 4;
        try {
            receiver_ = crest::thread::StartNamed(
                "boardlink-recv", [this, hwnd = window_->hwnd()] { Receive(hwnd); });
        } catch (...) {
            return 4;
        }
        return 0;
    }

    // An empty text goes out as an empty datagram and counts as sent, since 0 bytes sent equals
    // its size.
    std::int16_t Send(const char* text) const {
        if (fd_ < 0 || text == nullptr) return 0;
        const std::string bytes(text);
        // A datagram socket never breaks like a stream, but a host's
        // signals are not ours to risk.
        const ssize_t sent =
            ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&destination_), sizeof(destination_));
        return sent == static_cast<ssize_t>(bytes.size()) ? 1 : 0;
    }

    // The thread is joined before the window and the descriptors go, because it uses them until it
    // ends. This also works after a partial Start and when called twice: an unstarted thread is
    // not joinable, and closed descriptors are -1.
    void Stop() {
        if (receiver_.joinable()) {
            const char one = 1;
            if (::write(wake_[1], &one, 1) < 0) {
                // The thread also ends when the socket is shut down below.
            }
            ::shutdown(fd_, SHUT_RDWR);
            receiver_.join();
        }
        window_.reset();
        CloseFd(fd_);
        CloseFd(wake_[0]);
        CloseFd(wake_[1]);
    }

  private:
    static void CloseFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    void Receive(win::Hwnd hwnd) const {
        std::vector<char> buffer(kMaxDatagram + 1);
        for (;;) {
            pollfd watched[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) continue;
            // The wake pipe is checked first, so a stop wins over datagrams still queued on the
            // socket.
            if (watched[1].revents != 0) return;
            if ((watched[0].revents & POLLIN) == 0) {
                // An error or hang-up without readable data ends the thread, since polling again
                // would return at once.
                if (watched[0].revents != 0) return;
                continue;
            }
            const ssize_t n = ::recv(fd_, buffer.data(), kMaxDatagram, 0);
            if (n < 0) continue;
            // A text ends at its first NUL, as the callback reads it.
            std::string text(buffer.data(), static_cast<std::size_t>(n));
            // Five bytes "ab", NUL, "cd" become "ab"; without a NUL, the string's own terminator
            // bounds strlen.
            text.resize(std::strlen(text.c_str()));
            win::PostMessage(hwnd, kDatagram, 0, 0, win::MakePayload<std::string>(std::move(text)));
        }
    }

    int fd_ = -1;
    // Read end, watched by the receive thread, then write end, used by Stop.
    int wake_[2] = {-1, -1};
    sockaddr_in destination_{};
    BoardlinkReceive callback_ = nullptr;
    std::unique_ptr<win::MessageWindow> window_;
    std::thread receiver_;
};

// No static destructor: at exit the process goes with the link still open,
// and EXITINIT called late (from the host's exit handlers) finds it intact.
std::mutex link_mutex;  // guards the_link
Link* the_link = nullptr;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int16_t InitmyDll(const char* group, int32_t port,
                                                         BoardlinkReceive callback,
                                                         int16_t* result) {
    std::int16_t code = 0;
    try {
        std::lock_guard lock(link_mutex);
        // A second start leaves the running link, its group and its callback as they are.
        if (the_link) {
            code = 1;
        } else {
            auto fresh = std::make_unique<Link>();
            code = fresh->Start(group, port, callback);
            // Only a started link is published; a failed one is destroyed with fresh, so a later
            // call can try again.
            if (code == 0) the_link = fresh.release();
        }
    } catch (...) {
        // Exceptions must not cross the C interface, so they become a failure code.
        code = 4;
    }
    if (result != nullptr) *result = code;
    return code;
}

__attribute__((visibility("default"))) int16_t SendMyData(const char* text) {
    try {
        // Holding the lock during the send keeps EXITINIT from destroying the link under it.
        std::lock_guard lock(link_mutex);
        return the_link ? the_link->Send(text) : 0;
    } catch (...) {
        return 0;
    }
}

__attribute__((visibility("default"))) void EXITINIT(void) {
    // The link is detached under the lock but destroyed after its release, so other calls see "not
    // started" at once and do not wait for the thread's join.
    std::unique_ptr<Link> ending;
    {
        std::lock_guard lock(link_mutex);
        ending.reset(the_link);
        the_link = nullptr;
    }
    try {
        ending.reset();
    } catch (...) {
    }
}

}  // extern "C"
