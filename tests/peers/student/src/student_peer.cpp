/*
 * Runs one client connection over a blocking socket, without threads or locks. Incoming bytes pass
 * from ReadSome through the reassembler to Sink, which queues decoded texts in texts_; Receive
 * takes from that queue, and WaitFor is built on Receive. Outgoing texts are encoded by SendText
 * and written by SendRaw. Connect comes first, and calling it again drops everything left from the
 * previous connection.
 */
#include "student_peer/student_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>

#include "common/frame/frame_parser.h"
#include "common/frame/frame_writer.h"
#include "common/frame/registration.h"
#include "platform/text/codepage.h"

namespace crest::peers {

// Holds only a reference to the peer's queue, so ReadSome can make a new one for each read; a
// frame still incomplete between reads is kept by reassembler_, not here.
struct StudentPeer::Sink : frame::ReassemblySink {
    explicit Sink(std::deque<std::string>& t) : texts(t) {}
    std::deque<std::string>& texts;
    void OnFrame(std::span<const std::byte> frame) override {
        texts.push_back(text::AnsiToUtf8(frame::PayloadText(frame)));
    }
};

StudentPeer::~StudentPeer() { Close(); }

bool StudentPeer::Connect(const std::string& local_address, const std::string& server_address,
                          int port, std::chrono::milliseconds timeout) {
    Close();
    closed_ = false;
    texts_.clear();
    reassembler_.Reset();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in local{};
    // The port stays 0 from the initialiser, which lets the system choose one at bind.
    local.sin_family = AF_INET;
    if (inet_pton(AF_INET, local_address.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        Close();
        return false;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, server_address.c_str(), &remote.sin_addr) != 1) {
        Close();
        return false;
    }
    const int flags = fcntl(fd_, F_GETFL);
    // Non-blocking only while connecting, so that poll can limit the wait; a blocking connect
    // would ignore the timeout.
    fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof(remote));
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) == 1) {
            // A socket also becomes writable when the connection fails, so SO_ERROR decides. If
            // poll times out, rc keeps its -1 and the attempt fails below.
            int error = 0;
            socklen_t length = sizeof(error);
            getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
            rc = error == 0 ? 0 : -1;
        }
    }
    // Back to blocking mode, which SendRaw relies on: it treats a full send buffer's EAGAIN as
    // failure.
    fcntl(fd_, F_SETFL, flags);
    if (rc != 0) {
        Close();
        return false;
    }
    const int one = 1;
    // Without this, a small write could be held back until earlier data is acknowledged, merging
    // frames meant to go out apart.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    local_address_ = local_address;
    return true;
}

bool StudentPeer::Register(std::optional<std::string> address) {
    return SendText(frame::MakeRegistrationText(address.value_or(local_address_)));
}

bool StudentPeer::SendText(std::string_view text) {
    const auto frame = frame::EncodeTextFrame(text::Utf8ToAnsi(text));
    // False without writing anything when the text cannot be encoded as a frame.
    return frame && SendRaw(*frame);
}

bool StudentPeer::SendRaw(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a broken connection
        // an error return instead of a SIGPIPE.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// True means that bytes arrived, not that a text is complete: one read may finish no frame or
// several. False covers both time-out and end of stream, which closed_ tells apart.
bool StudentPeer::ReadSome(std::chrono::milliseconds timeout) {
    if (fd_ < 0 || closed_) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1) return false;
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    // Zero is the server's orderly end, a negative result an error such as a reset; both count as
    // closed.
    if (n <= 0) {
        closed_ = true;
        return false;
    }
    Sink sink(texts_);
    reassembler_.Feed(std::as_bytes(std::span(buffer, static_cast<std::size_t>(n))), sink);
    return true;
}

std::optional<std::string> StudentPeer::Receive(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A text already queued is returned at once, even with a zero timeout or after the server has
    // closed. The deadline is fixed beforehand, so partial frames cannot extend the wait.
    while (texts_.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(left)) {
            if (texts_.empty()) return std::nullopt;
        }
    }
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    return text;
}

bool StudentPeer::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Each call gets only the time left, so unrelated texts do not restart the timeout.
        const auto got = Receive(left);
        if (!got) return false;
        if (*got == text) return true;
    }
}

bool StudentPeer::WaitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!closed_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The result is not needed, as the loop tests closed_. Texts read on the way stay queued
        // for Receive.
        ReadSome(left);
    }
    return true;
}

// Harmless when repeated, since fd_ becomes -1. Neither closed_ nor the queued texts change:
// closed_ records only an end seen while reading.
void StudentPeer::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void StudentPeer::Reset() {
    if (fd_ < 0) return;
    // Linger on with zero seconds makes close discard unsent data and send RST instead of FIN.
    const linger hard{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    ::close(fd_);
    fd_ = -1;
}

}  // namespace crest::peers
