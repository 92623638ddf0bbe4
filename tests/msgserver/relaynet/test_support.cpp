/*
 * Builds protocol frames, drives a real loopback socket as a client and records what a host sink
 * is given, so a test can check both ends of a server. Reads go through one buffer: Fill adds what
 * the socket brings until enough bytes are there, ReadFrame cuts one frame off the front, and
 * ReadText passes over the polls. Bytes beyond that frame stay for the next read. The recorder
 * guards its events with a mutex, and its waits test copied snapshots until a deadline.
 */
#include "test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "harness/free_port.h"
#include "relaynet/registration_name.h"

namespace relaynet::testing {

// The header takes 28 bytes: 4 in byte 0, the marker in bytes 1 to 4, then the payload length at
// 12, the flow at 16 and the kind at 24; the rest stays zero. The numbers go out in this machine's
// byte order. "hello" gives 33 bytes with 5 at offset 12.
std::string Frame(std::string_view payload, std::uint8_t kind, std::int32_t flow) {
    std::string frame(28, '\0');
    frame[0] = 4;
    std::memcpy(frame.data() + 1, "HEAD", 4);
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::memcpy(frame.data() + 12, &length, 4);
    std::memcpy(frame.data() + 16, &flow, 4);
    frame[24] = static_cast<char>(kind);
    frame.append(payload);
    return frame;
}

std::string TextFrame(std::string_view text) {
    std::string payload(text);
    // The NUL is part of the payload, so the length field counts it: "abc" gives length 4 and a
    // frame of 32 bytes.
    payload.push_back('\0');
    return Frame(payload);
}

std::string RegistrationFrame(std::string_view name, char separator) {
    std::string text(kRegistrationMarker);
    text.push_back(separator);
    text.append(name);
    return TextFrame(text);
}

Settings TestSettings(int port_count) {
    Settings settings;
    settings.port_first = crest::harness::FreeLoopbackPortRange(port_count);
    // The range includes both ends, so three ports from 40000 end at 40002.
    settings.port_last = settings.port_first + port_count - 1;
    settings.bind_address = "127.0.0.1";
    settings.poll_interval = std::chrono::milliseconds(20);
    settings.report_unit = std::chrono::milliseconds(100);
    settings.workers_per_processor = 1;
    settings.listen_backlog = 256;  // bursts of test clients on a loaded machine
    return settings;
}

// A failed step does not throw: fd_ stays or becomes -1, and the test sees it through connected().
TestClient::TestClient(int port, const std::string& source, int receive_buffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    if (receive_buffer > 0) SetReceiveBuffer(receive_buffer);
    sockaddr_in local{};
    // The port stays 0, so bind fixes only the source address and the kernel picks a free port.
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    // Without TCP_NODELAY the kernel may hold small writes back to join them, which would blur
    // tests that send a frame in pieces.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TestClient::~TestClient() { Close(); }

// send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns a
// write to a closed connection into a false result instead of a SIGPIPE that would end the test
// program.
bool TestClient::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Returns true once buffer_ holds at least `count` bytes. The size is checked first, so bytes
// already received can still be read after the server has ended the connection.
bool TestClient::Fill(std::size_t count, std::chrono::steady_clock::time_point deadline) {
    while (buffer_.size() < count) {
        if (ended_ || fd_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        // A time-out or an interrupted wait goes back to the top, where the deadline decides
        // whether to go on.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), 0);
        // Zero is an orderly end and a negative result an error such as a reset; both count as the
        // end, and ended_ is never cleared again.
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> TestClient::ReadFrame(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (!Fill(28, deadline)) return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, buffer_.data() + 12, 4);
    // A time-out here leaves the partial frame in buffer_, so a later call can still complete it.
    if (!Fill(28 + length, deadline)) return std::nullopt;
    std::string frame = buffer_.substr(0, 28 + length);
    buffer_.erase(0, 28 + length);
    return frame;
}

std::optional<std::string> TestClient::ReadText(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is worked out anew for each frame, so skipped polls use up the caller's
        // time-out instead of restarting it.
        auto frame = ReadFrame(left.count() > 0 ? left : std::chrono::milliseconds(1));
        if (!frame) return std::nullopt;
        std::string text = frame->substr(28);
        text = text.substr(0, text.find('\0'));
        if (text != "\x14\x14\x14\x14" && text != "TESTNET") return text;
    }
}

bool TestClient::WaitClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ended_ && std::chrono::steady_clock::now() < deadline) {
        buffer_.clear();
        // The count is far more than a test would receive, so Fill comes back at the end of the
        // connection or at the deadline. What arrives meanwhile is thrown away by the next clear.
        Fill(1 << 30, deadline);
    }
    return ended_;
}

void TestClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    // With -1 here a second Close, or the destructor after it, does nothing and cannot close a
    // descriptor number that has been reused.
    fd_ = -1;
}

void TestClient::Reset() {
    if (fd_ < 0) return;
    // Linger switched on with zero seconds makes close drop unsent data and send a reset.
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    Close();
}

void TestClient::HalfClose() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

void TestClient::ShutDown() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void TestClient::SetReceiveBuffer(int bytes) {
    if (fd_ >= 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
}

bool TestClient::SetServerSendBuffer(int bytes) {
    sockaddr_in self{};
    sockaddr_in server{};
    socklen_t length = sizeof(self);
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&self), &length) != 0)
        return false;
    length = sizeof(server);
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&server), &length) != 0) return false;
    // The server's end is the descriptor of this process whose peer is this end.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        if (fd == fd_) continue;
        sockaddr_in peer{};
        sockaddr_in local{};
        socklen_t peer_length = sizeof(peer);
        socklen_t local_length = sizeof(local);
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length) != 0 ||
            peer.sin_family != AF_INET || peer.sin_port != self.sin_port ||
            peer.sin_addr.s_addr != self.sin_addr.s_addr || local.sin_port != server.sin_port) {
            continue;
        }
        return ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes)) == 0;
    }
    return false;
}

void RecordingSink::Deliver(int k, std::uintptr_t wparam, std::string payload, std::string sender) {
    // The text is copied out before payload is moved into the event below. Kinds under 5 are cut
    // at the first NUL, or kept whole without one; the others keep all their bytes.
    std::string text = k < 5 ? payload.substr(0, payload.find('\0')) : payload;
    std::lock_guard lock(mutex_);
    events_.push_back({k, wparam, std::move(text), std::move(payload), std::move(sender)});
}

std::vector<SeenEvent> RecordingSink::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<SeenEvent> RecordingSink::events(int k) const {
    std::vector<SeenEvent> out;
    for (auto& event : events()) {
        if (event.k == k) out.push_back(event);
    }
    return out;
}

bool RecordingSink::WaitFor(int k, std::size_t count, std::chrono::milliseconds timeout) const {
    return WaitUntil(
        [&](const std::vector<SeenEvent>& all) {
            std::size_t n = 0;
            for (auto& event : all) n += event.k == k;
            return n >= count;
        },
        timeout);
}

// The predicate gets a copy and runs without the lock, so deliveries go on meanwhile. It is tried
// before the deadline is checked, so it runs at least once even with a zero time-out.
bool RecordingSink::WaitUntil(const std::function<bool(const std::vector<SeenEvent>&)>& pred,
                              std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred(events())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace relaynet::testing
