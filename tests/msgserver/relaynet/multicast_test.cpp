// The multicast part on plain loopback: a unicast address as the "group"
// sends to that address, and datagrams to the part's port become texts.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "relaynet/message_server.h"
#include "relaynet/wire.h"
#include "test_support.h"

namespace relaynet {
namespace {

using namespace std::chrono_literals;

// Drives the multicast part of a MessageServer over loopback UDP, with UdpSocket playing the far
// machine. For an outgoing text the socket is bound first and its port is handed to Start, so what
// Send emits comes back through Receive. For incoming ones the server starts first and the socket
// aims at the port the server reports. Accepted texts pass through a ForwardingSink into the
// RecordingSink that the test inspects.
class UdpSocket {
  public:
    explicit UdpSocket(const char* address = "127.0.0.1", int port = 0) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Shares its port with the part's socket, which binds the same port
        // on any address (the more specific binding gets unicast datagrams).
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in local = Address(address, port);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    }
    ~UdpSocket() { ::close(fd_); }
    int fd() const { return fd_; }
    // With port 0 the kernel picks the number at bind, so it has to be asked for here.
    int port() const {
        sockaddr_in local{};
        socklen_t size = sizeof(local);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size);
        return ntohs(local.sin_port);
    }
    void SendTo(const std::string& bytes, const char* address, int port) const {
        const sockaddr_in to = Address(address, port);
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof(to));
    }
    // Polls before reading, so a datagram that does not come gives nullopt after the timeout
    // instead of blocking the test. An empty datagram still gives a value, the empty string.
    std::optional<std::string> Receive(std::chrono::milliseconds timeout = 3s) const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
        // More than the largest UDP payload over IPv4, 65507 bytes, so recv cannot cut a datagram
        // short.
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
        if (n < 0) return std::nullopt;
        return std::string(buffer, static_cast<std::size_t>(n));
    }
    static sockaddr_in Address(const char* address, int port) {
        sockaddr_in out{};
        out.sin_family = AF_INET;
        out.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, address, &out.sin_addr);
        return out;
    }

  private:
    int fd_ = -1;
};

TEST(RelaynetMulticast, AUnicastGroupTextSendsTheDatagramToThatAddress) {
    UdpSocket peer;
    testing::RecordingSink sink;
    MessageServer server(testing::TestSettings());
    int tcp_port = 0;
    ASSERT_EQ(server.Start("127.0.0.1", peer.port(), 0, &tcp_port,
                           std::make_unique<testing::ForwardingSink>(sink)),
              0);
    EXPECT_EQ(server.Send("abc", "ignored", kSendMulticast), 0);
    const auto datagram = peer.Receive();
    ASSERT_TRUE(datagram);
    EXPECT_EQ(*datagram, BuildDatagram("abc"));
    EXPECT_EQ(datagram->size(), 31u);
    // The declared length counts a closing NUL: three characters give 4.
    EXPECT_EQ((*datagram)[12], 4);
}

TEST(RelaynetMulticast, ValidDatagramsBecomeTextsAndOthersAreDropped) {
    testing::RecordingSink sink;
    MessageServer server(testing::TestSettings());
    int tcp_port = 0;
    // Port 0: the system picks the part's port, as when the host passes 0.
    ASSERT_EQ(
        server.Start("127.0.0.1", 0, 0, &tcp_port, std::make_unique<testing::ForwardingSink>(sink)),
        0);
    const int port = server.server()->multicast_port();
    ASSERT_NE(port, 0);
    UdpSocket sender;
    std::string file_kind = BuildDatagram("file");
    // Byte 24 holds the kind. Setting it to 1 makes an otherwise valid datagram something other
    // than a text, so it is dropped.
    file_kind[24] = 1;
    sender.SendTo("short", "127.0.0.1", port);
    sender.SendTo(std::string(40, 'x'), "127.0.0.1", port);
    sender.SendTo(file_kind, "127.0.0.1", port);
    sender.SendTo(BuildDatagram("abc"), "127.0.0.1", port);
    sender.SendTo(BuildDatagram(""), "127.0.0.1", port);
    ASSERT_TRUE(sink.WaitFor(0, 2));
    // The wait ends at two texts. The pause gives a wrongly accepted datagram time to show before
    // the exact count is checked.
    std::this_thread::sleep_for(50ms);
    const auto texts = sink.events(0);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].payload, "abc");
    EXPECT_EQ(texts[0].wparam, 4u);
    EXPECT_EQ(texts[1].payload, "");
    EXPECT_EQ(texts[1].wparam, 1u);
}

TEST(RelaynetMulticast, AnUnusableGroupLeavesThePartSilentButTheStartSucceeds) {
    testing::RecordingSink sink;
    MessageServer server(testing::TestSettings());
    int tcp_port = 0;
    ASSERT_EQ(server.Start("not an address", 0, 0, &tcp_port,
                           std::make_unique<testing::ForwardingSink>(sink)),
              0);
    // With no usable group the failure shows up at the send, not at the start.
    EXPECT_EQ(server.Send("abc", "", kSendMulticast), -1);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace relaynet
