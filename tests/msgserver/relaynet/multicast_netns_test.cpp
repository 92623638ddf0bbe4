// The multicast part on a real group, in a network namespace of the test's
// own (its loopback is the only interface, so nothing leaves the machine).
// Making the namespace needs CAP_SYS_ADMIN; without it the test is skipped.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "harness/run_command.h"
#include "relaynet/message_server.h"
#include "relaynet/wire.h"
#include "test_support.h"

namespace relaynet {
namespace {

using namespace std::chrono_literals;

constexpr const char* kGroup = "224.0.0.1";  // the design's group and port: the namespace is ours
constexpr int kPort = 30018;

// Two network namespaces joined by a veth pair: the test's own (made with
// unshare, so the server and everything the test starts later live in it)
// and a named one for the remote peer. Nothing is attached to a real network.
class PrivateNetwork {
  public:
    PrivateNetwork() : remote_("relaynet-" + std::to_string(::getpid())) {}
    ~PrivateNetwork() {
        if (made_remote_) crest::harness::RunCommand({"ip", "netns", "del", remote_}, 10s);
    }

    // Empty on success, else why it could not be made.
    std::string Make() {
        if (::unshare(CLONE_NEWNET) != 0)
            return std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
        if (auto why = Run({"ip", "netns", "add", remote_}); !why.empty()) return why;
        made_remote_ = true;
        const std::vector<std::vector<std::string>> steps = {
            {"ip", "link", "set", "lo", "up"},
            {"ip", "link", "add", "veth-rl-a", "type", "veth", "peer", "name", "veth-rl-b"},
            {"ip", "link", "set", "veth-rl-b", "netns", remote_},
            {"ip", "addr", "add", "10.99.0.1/24", "dev", "veth-rl-a"},
            {"ip", "link", "set", "veth-rl-a", "up"},
            {"ip", "route", "add", "224.0.0.0/4", "dev", "veth-rl-a"},
            {"ip", "-n", remote_, "link", "set", "lo", "up"},
            {"ip", "-n", remote_, "addr", "add", "10.99.0.2/24", "dev", "veth-rl-b"},
            {"ip", "-n", remote_, "link", "set", "veth-rl-b", "up"},
            {"ip", "-n", remote_, "route", "add", "224.0.0.0/4", "dev", "veth-rl-b"},
        };
        for (const auto& argv : steps) {
            if (auto why = Run(argv); !why.empty()) return why;
        }
        return {};
    }

    // A group socket made inside the remote namespace.
    int RemoteGroupSocket() {
        int fd = -1;
        std::thread maker([&] {
            const int ns = ::open(("/run/netns/" + remote_).c_str(), O_RDONLY | O_CLOEXEC);
            if (ns >= 0 && ::setns(ns, CLONE_NEWNET) == 0) fd = GroupSocket("10.99.0.2");
            if (ns >= 0) ::close(ns);
        });
        maker.join();
        return fd;
    }

    static int GroupSocket(const char* interface) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(kPort);
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        ip_mreq join{};
        ::inet_pton(AF_INET, kGroup, &join.imr_multiaddr);
        ::inet_pton(AF_INET, interface, &join.imr_interface);
        ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof(join));
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &join.imr_interface,
                     sizeof(join.imr_interface));
        return fd;
    }

  private:
    static std::string Run(const std::vector<std::string>& argv) {
        const auto result = crest::harness::RunCommand(argv, 10s);
        if (result.exit_code == 0) return {};
        std::string line;
        for (const auto& arg : argv) line += arg + " ";
        return line + ": " + result.output;
    }

    std::string remote_;
    bool made_remote_ = false;
};

std::optional<std::string> Receive(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    return n < 0 ? std::nullopt : std::optional<std::string>(std::string(buffer, n));
}

TEST(RelaynetMulticastGroup, GroupDatagramsCrossBothWaysAndTheServersOwnStayOff) {
    PrivateNetwork network;
    const std::string why = network.Make();
    if (!why.empty())
        GTEST_SKIP() << "no private network namespaces (needs CAP_SYS_ADMIN): " << why;

    testing::RecordingSink sink;
    MessageServer server(testing::TestSettings());
    int tcp_port = 0;
    ASSERT_EQ(
        server.Start(kGroup, kPort, 0, &tcp_port, std::make_unique<testing::ForwardingSink>(sink)),
        0);
    const int remote = network.RemoteGroupSocket();
    ASSERT_GE(remote, 0);
    const int local = PrivateNetwork::GroupSocket("10.99.0.1");

    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(kPort);
    ::inet_pton(AF_INET, kGroup, &group.sin_addr);
    const std::string abc = BuildDatagram("abc");
    ASSERT_EQ(::sendto(remote, abc.data(), abc.size(), 0, reinterpret_cast<sockaddr*>(&group),
                       sizeof(group)),
              static_cast<ssize_t>(abc.size()));
    ASSERT_TRUE(sink.WaitFor(0, 1));
    EXPECT_EQ(sink.events(0)[0].payload, "abc");
    EXPECT_EQ(sink.events(0)[0].wparam, 4u);
    ASSERT_TRUE(Receive(local, 1s));   // the group works on this side too
    ASSERT_TRUE(Receive(remote, 1s));  // and the remote side hears its own

    EXPECT_EQ(server.Send("from-server", "", kSendMulticast), 0);
    const auto heard = Receive(remote, 3s);
    ASSERT_TRUE(heard);
    EXPECT_EQ(*heard, BuildDatagram("from-server"));
    // Loopback is off: no socket of the server's host hears it, the server's own included.
    EXPECT_FALSE(Receive(local, 300ms));
    EXPECT_EQ(sink.events(0).size(), 1u);
    ::close(local);
    ::close(remote);
}

}  // namespace
}  // namespace relaynet
