// The component as a host sees it: libhubcast.so registered and created
// through the component runtime, over the real librelaynet.so and our
// Boardlink, with 301 loopback clients and a UDP peer.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "classroom_client.h"
#include "harness/free_port.h"
#include "platform/com/runtime.h"
#include "platform/net/adapters.h"
#include "platform/registry/registry.h"
#include "platform/text/codepage.h"
#include "platform/win/message_loop.h"

namespace hubcast {
namespace {

namespace com = crest::com;
namespace reg = crest::registry;
namespace win = crest::win;
using namespace std::chrono_literals;
using testing::ClassroomClient;
using Lines = std::vector<std::string>;

// Keeps each event as a line "id:name(arguments)" and then calls on_event, if set. That call runs
// inside the delivery, which lets a test call back into the component while an event is still
// being raised.
class Sink final : public com::EventSink {
  public:
    void OnEvent(com::DispId id, const std::string& name, com::Args& args) override {
        std::string line = name + "(";
        for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i].ToString();
        lines.push_back(std::to_string(id) + ":" + line + ")");
        // The line is stored first, so it is on record even when the handler stops the server.
        if (on_event) on_event(lines.back());
    }
    Lines lines;
    std::function<void(const std::string&)> on_event;
};

void Pump() {
    // Empties the queue without blocking; messages posted by a handler meanwhile are served too.
    win::Message m;
    while (win::PeekMessage(m)) win::DispatchMessage(m);
}

// Serves the host thread's messages until `done` or the time-out.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    // Real time is used here, since real sockets and timers are at work.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Pump();
        // The condition is checked after pumping and before the deadline, so a result that arrives
        // in the last pass still counts. With a condition that is never true, the function serves
        // messages for the full time, which the tests use to show that no further event comes.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Half a millisecond of rest keeps the wait from using a whole processor.
        usleep(500);
    }
}

// The other side of the multicast group: bound to 127.0.0.1 on the group's
// port, it gets what the component sends; it reaches the component through
// 127.0.0.2, which only the component's wildcard binding matches.
class UdpPeer {
  public:
    explicit UdpPeer(int port) : port_(port) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // The component binds the same port on the wildcard address; Linux allows the two UDP
        // sockets side by side only if both set this option.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in local = Address("127.0.0.1");
        // A constructor cannot report failure by a return value, so the result is kept for the
        // test to assert through bound().
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) == 0;
    }
    ~UdpPeer() { ::close(fd_); }
    bool bound() const { return bound_; }
    void SendToComponent(const std::string& text) const {
        const sockaddr_in to = Address("127.0.0.2");
        ::sendto(fd_, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof(to));
    }
    std::optional<std::string> Receive(std::chrono::milliseconds timeout = 5s) const {
        pollfd p{fd_, POLLIN, 0};
        // poll bounds the wait; the recv below would otherwise block for good if the component
        // sent nothing.
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
        // Large enough for the biggest UDP datagram, so none is cut short.
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
        // Only a negative result is a failure: an empty datagram gives 0 and is returned as an
        // empty text.
        if (n < 0) return std::nullopt;
        return std::string(buffer, static_cast<std::size_t>(n));
    }

  private:
    sockaddr_in Address(const char* ip) const {
        sockaddr_in out{};
        out.sin_family = AF_INET;
        out.sin_port = htons(static_cast<std::uint16_t>(port_));
        ::inet_pton(AF_INET, ip, &out.sin_addr);
        return out;
    }
    int port_;
    int fd_ = -1;
    bool bound_ = false;
};

// Client i's machine: a loopback address of its own, which is its name.
std::string Name(int i) {
    return "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
}

// Prepares what the component reads from its surroundings: ports and addresses in the registry
// store, a network adapter and its own registration. All of it is in place before a test creates
// the object.
class Component : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three ports in a row, since the settings below describe a range from first to first + 2;
        // the test accepts whichever of them the server took.
        first_port_ = crest::harness::FreeLoopbackPortRange(3);
        udp_port_ = crest::harness::FreeLoopbackPort();
        ASSERT_NE(first_port_, 0);
        ASSERT_NE(udp_port_, 0);
        reg::Key relay;
        ASSERT_TRUE(reg::Ok(reg::CreateKey(reg::Root::kLocalMachine,
                                           "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App "
                                           "Paths\\Cresthall\\Relaynet",
                                           reg::Access::kAll, &relay)));
        relay.SetDword("PortFirst", static_cast<std::uint32_t>(first_port_));
        relay.SetDword("PortLast", static_cast<std::uint32_t>(first_port_ + 2));
        relay.SetString("BindAddress", "127.0.0.1");
        relay.SetDword("ListenBacklog", 512);
        reg::Key hub;
        ASSERT_TRUE(reg::Ok(reg::CreateKey(reg::Root::kLocalMachine,
                                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
                                           "Paths\\Cresthall\\Hubcast",
                                           reg::Access::kAll, &hub)));
        // A plain loopback address in place of a real group: what the component sends goes
        // straight to the UdpPeer bound there, and no multicast routing is needed.
        hub.SetString("MulticastGroup", "127.0.0.1");
        hub.SetDword("MulticastPort", static_cast<std::uint32_t>(udp_port_));

        // The engine leaves loopback out; this adapter stands for the classroom network.
        crest::net::Adapter adapter;
        adapter.name = "eth9";
        // The same address that UdpPeer sends to when it wants to reach the component.
        adapter.addresses = {{"127.0.0.2", "255.0.0.0"}};
        crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{adapter});

        const char* library = std::getenv("HUBCAST_LIB");
        // Stops here when the variable is not set, before the null pointer is used as a path.
        ASSERT_NE(library, nullptr);
        com::Error error;
        // Registration has to come first, because the tests create the object by its registered
        // name.
        ASSERT_EQ(com::RegisterServer(library, &error), com::HResult::kOk) << error.text;
    }

    int first_port_ = 0;
    int udp_port_ = 0;
};

// One long scenario on a single server, as filling 300 seats is the costly part. `expected` grows
// with each step: a step waits until the number of events matches, and the full comparisons then
// check content and order.
TEST_F(Component, AHostSeatsThreeHundredClientsAndTalksToThem) {
    UdpPeer peer(udp_port_);
    ASSERT_TRUE(peer.bound());
    auto created = com::CreateObject("Hubcast.Cls_Hubcast");
    ASSERT_TRUE(created.ok()) << created.error().text;
    std::shared_ptr<com::DispatchObject> hub = created.value();
    auto sink = std::make_shared<Sink>();
    hub->Advise(sink);
    Lines expected;

    EXPECT_EQ(com::Call(*hub, "GetTcpPort")->ToInt(), 0);
    auto started = com::Call(*hub, "StartServer");
    ASSERT_TRUE(started.ok() && started->ToBool()) << sink->lines.size();
    // The port is asked for only after the start, since the server chooses it from the range.
    const int port = com::Call(*hub, "GetTcpPort")->ToInt();
    EXPECT_GE(port, first_port_);
    EXPECT_LE(port, first_port_ + 2);

    // 300 clients get their seats, each announced at once with its name.
    std::vector<std::unique_ptr<ClassroomClient>> clients;
    for (int i = 1; i <= 300; ++i) {
        // The clients are kept in the vector for the whole test; destroying one closes its
        // connection and would raise a disconnect event.
        clients.push_back(std::make_unique<ClassroomClient>(port, Name(i)));
        ASSERT_TRUE(clients.back()->Register(Name(i)));
        expected.push_back("2:EnetConnect(" + Name(i) + ")");
        // Waiting for each client's event before the next one connects makes the order of the
        // events predictable.
        ASSERT_TRUE(PumpUntil([&] { return sink->lines.size() == expected.size(); }))
            << "client " << i;
    }
    ASSERT_EQ(sink->lines, expected);

    // The 301st is refused: told so, an Error at once, the overflow event later.
    auto refused = std::make_unique<ClassroomClient>(port, Name(301));
    ASSERT_TRUE(refused->Register(Name(301)));
    ASSERT_TRUE(PumpUntil([&] { return sink->lines.size() == expected.size() + 1; }));
    // Only the start and the tail of the error line are checked, as the text between them is left
    // open. The line as received then joins the expected list, so that later comparisons still
    // cover its position.
    EXPECT_EQ(sink->lines.back().rfind("8:Error(", 0), 0u) << sink->lines.back();
    EXPECT_NE(sink->lines.back().find(" m_clsTcpServer_TCPConnect->" + Name(301) +
                                      " 已超过最大支持的客户端人数300)"),
              std::string::npos)
        << sink->lines.back();
    expected.push_back(sink->lines.back());
    // Reading the refusal here also empties this client's stream; the later check that it receives
    // no broadcast depends on that.
    EXPECT_EQ(refused->ReadText(), "PT_ENETCONN_CLIENTFLOW");
    expected.push_back("1:EnetClientOverFlow(" + Name(301) + ")");
    ASSERT_TRUE(PumpUntil([&] { return sink->lines.size() == expected.size(); }));
    EXPECT_EQ(sink->lines, expected);

    // To one seat, then to all seats (the second argument left out).
    ASSERT_TRUE(com::Call(*hub, "SendTCPMsg",
                          {com::Variant::String("CALL|点名"), com::Variant::String(Name(7))})
                    .ok());
    ASSERT_TRUE(com::Call(*hub, "SendTCPMsg", {com::Variant::String("ALL|下课")}).ok());
    // The index is one less than the client's number: clients[0] is Name(1).
    for (int i = 1; i <= 300; ++i) {
        auto& client = *clients[i - 1];
        if (i == 7) {
            // Seat 7 must find its own text before the broadcast, because it was sent first. Had
            // another seat received it as well, that seat's read below would return the wrong
            // text.
            EXPECT_EQ(client.ReadText().value_or(""), crest::text::Utf8ToAnsi("CALL|点名"));
        }
        // The component sends in the code page, so the expected text is converted before
        // comparing. A time-out turns into an empty string and shows up as a mismatch for client
        // i.
        EXPECT_EQ(client.ReadText().value_or(""), crest::text::Utf8ToAnsi("ALL|下课")) << i;
    }
    // A short wait is enough: the 300 seated clients have already read the broadcast by now.
    EXPECT_FALSE(refused->ReadText(200ms)) << "a refused client has no seat";

    // Texts of seated clients arrive batched, in order, with the sender's
    // seat: the sender is who registered, whatever the text claims.
    for (const char* text : {"ANSWER|A", "答案|乙", "DONE"}) {
        ASSERT_TRUE(clients[4]->SendText(crest::text::Utf8ToAnsi(Name(5) + "S|" + text)));
        expected.push_back(std::string("6:EnetTCPMsgReceive(") + text + "," + Name(5) + ")");
    }
    ASSERT_TRUE(PumpUntil([&] { return sink->lines.size() == expected.size(); }));
    ASSERT_TRUE(clients[2]->SendText(Name(9) + "S|HAND|up"));
    expected.push_back("6:EnetTCPMsgReceive(HAND|up," + Name(3) + ")");
    // Nothing is added to `expected` for this text; an event for it would also upset the later
    // comparisons.
    ASSERT_TRUE(refused->SendText(Name(301) + "S|ignored"));
    ASSERT_TRUE(PumpUntil([&] { return sink->lines.size() == expected.size(); }));
    EXPECT_EQ(sink->lines, expected);

    // Multicast both ways.
    ASSERT_TRUE(com::Call(*hub, "SendUDPMsg", {com::Variant::String("UDP|上课")}).ok());
    // The text goes out in the code page here too, and a time-out again compares as an empty
    // string.
    EXPECT_EQ(peer.Receive().value_or(""), crest::text::Utf8ToAnsi("UDP|上课"));
    peer.SendToComponent(crest::text::Utf8ToAnsi("CLASS|开始"));
    // The bytes arrive in the code page and reach the sink as UTF-8. The event has no sender
    // argument, unlike the one for TCP texts.
    expected.push_back("7:EnetUDPMsgReceive(CLASS|开始)");
    ASSERT_TRUE(PumpUntil([&] { return sink->lines.size() == expected.size(); }));

    // A seated client leaves; the refused one leaves without an event.
    clients[1]->Close();
    expected.push_back("4:EnetDisconnect(" + Name(2) + ")");
    ASSERT_TRUE(PumpUntil([&] { return sink->lines.size() == expected.size(); }));
    refused->Close();
    // Serves messages for the full 300 ms, so that a late event for the refused client would be
    // seen by the comparison below.
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(sink->lines, expected);

    ASSERT_TRUE(com::Call(*hub, "StopServer").ok());
    EXPECT_EQ(com::Call(*hub, "GetTcpPort")->ToInt(), 0);
    EXPECT_FALSE(clients[0]->ReadText(2s)) << "the server closed the connection";
    // Closing down the remaining 299 seated connections could raise disconnect events; this wait
    // gives them time to appear before the list is compared a last time.
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(sink->lines, expected) << "a stop raises nothing";
}

// The stop is called from within the connect event, while the component is still delivering it.
// The test checks that the port is given up and that a new start succeeds afterwards.
TEST_F(Component, AHostMayStopTheServerFromAConnectEvent) {
    auto created = com::CreateObject("Hubcast.Cls_Hubcast");
    ASSERT_TRUE(created.ok()) << created.error().text;
    std::shared_ptr<com::DispatchObject> hub = created.value();
    auto sink = std::make_shared<Sink>();
    hub->Advise(sink);
    ASSERT_TRUE(com::Call(*hub, "StartServer")->ToBool());
    const int port = com::Call(*hub, "GetTcpPort")->ToInt();
    // Set only after the start, and it reacts to one exact line. The lambda refers to `hub` of
    // this test, so no event may be served once the test has returned.
    sink->on_event = [&](const std::string& line) {
        if (line == "2:EnetConnect(127.0.0.1)") com::Call(*hub, "StopServer");
    };
    ClassroomClient client(port);
    ASSERT_TRUE(client.Register("127.0.0.1"));
    ASSERT_TRUE(PumpUntil([&] { return !sink->lines.empty(); }));
    EXPECT_EQ(com::Call(*hub, "GetTcpPort")->ToInt(), 0);
    // The library was stopped once the delivery returned: a new start works.
    ASSERT_TRUE(PumpUntil(
        [&] {
            // A start may not succeed on the first try. PumpUntil repeats it and serves the
            // waiting messages before each attempt, which gives the stop a chance to finish.
            auto again = com::Call(*hub, "StartServer");
            return again.ok() && again->ToBool();
        },
        5s));
    ASSERT_TRUE(com::Call(*hub, "StopServer").ok());
    // Neither the stop inside the event nor the second start and stop has raised another event.
    EXPECT_EQ(sink->lines, Lines{"2:EnetConnect(127.0.0.1)"});
}

TEST_F(Component, ReleasingTheObjectWithoutAStopLeavesTheServerListening) {
    // Lives outside the block because the object is released at its end, and the port is needed
    // after that.
    std::int32_t port = 0;
    {
        auto created = com::CreateObject("Hubcast.Cls_Hubcast");
        ASSERT_TRUE(created.ok()) << created.error().text;
        ASSERT_TRUE(com::Call(*created.value(), "StartServer")->ToBool());
        port = com::Call(*created.value(), "GetTcpPort")->ToInt();
    }
    ClassroomClient client(port);
    // A connection made after the release shows that the server is still listening on its port.
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.Register("127.0.0.1"));
    // Nobody listens for events any more; what counts is that messages from the registering client
    // can be served with the object gone.
    PumpUntil([] { return false; }, 200ms);
    // The process ends with the server running: the component stops it on the way out.
}

}  // namespace
}  // namespace hubcast
