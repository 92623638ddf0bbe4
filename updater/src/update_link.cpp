/*
 * Holds one IPv4 TCP connection in an atomic descriptor, where a negative value means none.
 * Connect readies a new socket before it gives up the old one, SendText turns UTF-8 text into one
 * frame and writes it under the send mutex, and Receive returns raw bytes without that mutex.
 * Shutdown wakes blocked calls but keeps the descriptor, while Close gives it up.
 */
#include "patchpull/update_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "common/frame/frame_writer.h"
#include "common/frame/net_msg_head.h"
#include "patchpull/order_stream.h"
#include "platform/text/codepage.h"

namespace patchpull {

UpdateLink::~UpdateLink() { Close(); }

bool UpdateLink::Connect(const std::string& address, int port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    // The range is tested on the int, since the cast above would turn 65536 into port 0. inet_pton
    // takes dotted numbers, so a host name fails here.
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    // The old connection goes only now, so a failed attempt leaves it in use.
    Close();
    fd_.store(fd);
    return true;
}

bool UpdateLink::SendText(std::string_view text) {
    if (text.empty()) return false;
    const std::string ansi = crest::text::Utf8ToAnsi(text);
    const auto frame = crest::frame::EncodeTextFrame(
        ansi,
        crest::frame::MakeServerFormat(OrderStream::kMaxFrameBytes - crest::frame::kHeadSize));
    if (!frame) return false;
    // Keeps two frames from mixing; Close takes the same mutex, so it waits until a frame in
    // progress is done.
    std::lock_guard lock(send_mutex_);
    const int fd = fd_.load();
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < frame->size()) {
        const ssize_t n = ::send(fd, frame->data() + done, frame->size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

long UpdateLink::Receive(void* buffer, std::size_t size) {
    const int fd = fd_.load();
    if (fd < 0) return -1;
    while (true) {
        const ssize_t n = ::recv(fd, buffer, size, 0);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the peer closed its side, -1 an error.
        return static_cast<long>(n);
    }
}

void UpdateLink::Shutdown() {
    // Takes no lock, so it can interrupt a send that is holding the mutex.
    const int fd = fd_.load();
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void UpdateLink::Close() {
    std::lock_guard lock(send_mutex_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

}  // namespace patchpull
