// The server over real loopback sockets: frames in and out, registration,
// disconnects, many clients, sends by name, to all and to groups, limits.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "harness/wait_until.h"

#include "server_fixture.h"

namespace relaynet {
namespace {

using testing::Frame;
using testing::RegistrationFrame;
using testing::ServerTest;
using testing::TestClient;
using testing::TextFrame;
using namespace std::chrono_literals;

// Runs a real MessageServer on loopback TCP and checks both directions: what clients write must
// reach the host sink as events, and what the host sends must reach the right clients. Most tests
// start the server through the fixture, connect named clients and then wait for event counts,
// because the server works on its own while the test runs. In the sink, kind 0 is a text, 2 a
// registration, 3 a normal end and 1 an abnormal one. Recorded events add up over a test, so
// checks made in a loop count from a size taken beforehand. The flood test brings its own slow
// sink and raw socket to measure memory.
class RelaynetServer : public ServerTest {};

// A name as a client on 127.0.0.1 may register it: its address first.
std::string N(const std::string& tag) { return "127.0.0.1," + tag; }

TEST_F(RelaynetServer, FramesReachTheHostWhateverTheChunksOverTcp) {
    StartServer();
    const std::string big = TextFrame(std::string(271, 'b'));
    const std::string one = TextFrame("one");
    struct Case {
        const char* what;
        std::vector<std::string> writes;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"two frames in one write", {TextFrame("one") + TextFrame("two")}, {"one", "two"}},
        {"300 bytes as three writes of 100",
         {big.substr(0, 100), big.substr(100, 100), big.substr(200)},
         {std::string(271, 'b')}},
        {"a write ending inside the marker", {one.substr(0, 2), one.substr(2)}, {"one"}},
        {"byte by byte", std::vector<std::string>(), {"one"}},
        {"an empty text", {TextFrame("")}, {""}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a fresh connection and its own name, so no bytes left from one case can
        // complete a frame of the next.
        const std::string name = N("pc-" + std::to_string(n++));
        auto client = Connect(name);
        std::vector<std::string> writes = c.writes;
        // An empty list of writes stands for the byte-by-byte case, which is filled in here from
        // the frame of "one".
        if (writes.empty()) {
            for (char byte : one) writes.emplace_back(1, byte);
        }
        const std::size_t before = sink_.events(0).size();
        for (const auto& bytes : writes) {
            ASSERT_TRUE(client->Write(bytes));
            // TCP may join writes that follow closely. The short pause makes it likely that the
            // server reads them as separate chunks, though nothing guarantees it.
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(sink_.WaitFor(0, before + c.texts.size())) << c.what;
        auto texts = sink_.events(0);
        std::vector<std::string> got;
        for (std::size_t i = before; i < texts.size(); ++i) got.push_back(texts[i].payload);
        EXPECT_EQ(got, c.texts) << c.what;
    }
    // wParam is the declared length: the text and its NUL.
    EXPECT_EQ(sink_.events(0).front().wparam, 4u);
}

TEST_F(RelaynetServer, RegistrationAndATextInOneWriteGiveBothInOrder) {
    StartServer();
    TestClient client(port_);
    // The registration uses ';' after the marker here, where the other tests keep the helper's
    // default, and the name must come out the same.
    ASSERT_TRUE(client.Write(RegistrationFrame("127.0.0.1", ';') + TextFrame("hi")));
    ASSERT_TRUE(sink_.WaitFor(0, 1));
    const auto events = sink_.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].k, 2);
    EXPECT_EQ(events[0].payload, "127.0.0.1");
    // Nine characters of address and the closing NUL.
    EXPECT_EQ(events[0].wparam, 10u);
    EXPECT_EQ(events[1].payload, "hi");
    EXPECT_EQ(events[1].sender, "127.0.0.1") << "a text names its registered sender";
    TestClient stranger(port_);
    ASSERT_TRUE(stranger.Write(TextFrame("who")));
    ASSERT_TRUE(sink_.WaitFor(0, 2));
    // The text is still delivered: registration is not needed to send, only to be named as the
    // sender.
    EXPECT_EQ(sink_.events(0)[1].sender, "") << "an unregistered client names none";
}

// A name begins with the connection's own address: one machine cannot
// register as another, and is told so with HAVEEXIT. The same name from the
// same address (a client that reconnects) is taken again.
TEST_F(RelaynetServer, ANameMustBeginWithTheConnectionsOwnAddress) {
    StartServer();
    // Stays connected through all cases, so the last one registers a name that is still in use,
    // and from the same address that is accepted.
    auto first = Connect(N("pc"), "127.0.0.1");
    struct Case {
        const char* what;
        std::string source;
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"another machine's name", "127.0.0.2", N("pc"), false},
        {"another machine's bare address", "127.0.0.3", "127.0.0.1", false},
        {"no address at all", "127.0.0.3", "pc", false},
        {"its own address", "127.0.0.3", "127.0.0.3", true},
        {"the same name from the same address", "127.0.0.1", N("pc"), true},
    };
    for (const auto& c : cases) {
        TestClient client(port_, c.source);
        // Taken before registering, so that the event of this very client is the one waited for.
        const std::size_t before = sink_.events(2).size();
        ASSERT_TRUE(client.Register(c.name));
        if (c.accepted) {
            EXPECT_TRUE(sink_.WaitFor(2, before + 1)) << c.what;
        } else {
            EXPECT_EQ(client.ReadText(), "HAVEEXIT") << c.what;
            // The reply has already been read, so the server has dealt with the registration, and
            // it must not have told the host of a new client.
            EXPECT_EQ(sink_.events(2).size(), before) << c.what;
            // The connection stays open and may register its own name.
            ASSERT_TRUE(client.Register(c.source));
            EXPECT_TRUE(sink_.WaitFor(2, before + 1)) << c.what;
        }
    }
}

TEST_F(RelaynetServer, DisconnectsAreReportedByHowTheConnectionEnded) {
    StartServer();
    // Never registers, so its close must leave no event. The exact counts below would show one.
    auto silent = Connect("");
    auto leaving = Connect(N("leaving"));
    auto breaking = Connect(N("breaking"));
    silent->Close();
    leaving->Close();
    ASSERT_TRUE(sink_.WaitFor(3, 1));
    breaking->Reset();
    ASSERT_TRUE(sink_.WaitFor(1, 1));
    // Leaves time for an event too many to arrive before the counts are checked.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sink_.events(3).size(), 1u);
    EXPECT_EQ(sink_.events(3)[0].payload, N("leaving"));
    EXPECT_EQ(sink_.events(1).size(), 1u);
    EXPECT_EQ(sink_.events(1)[0].payload, N("breaking"));
}

TEST_F(RelaynetServer, AnOversizeFrameClosesItsConnectionWithADisconnectEvent) {
    auto settings = testing::TestSettings();
    settings.max_frame_bytes = 1024;
    StartServer(settings);
    auto client = Connect(N("big"));
    // Only 600 bytes go out, below the limit of 1024. It is the length declared in the header,
    // over 2000, that makes the server close the connection.
    ASSERT_TRUE(client->Write(Frame(std::string(2000, 'x')).substr(0, 600)));
    EXPECT_TRUE(client->WaitClosed());
    ASSERT_TRUE(sink_.WaitFor(1, 1));
    EXPECT_EQ(sink_.events(1)[0].payload, N("big"));
    // The name can no longer be looked up once the connection has been closed.
    EXPECT_EQ(server_->GetIpState(N("big").c_str()), -1);
}

TEST_F(RelaynetServer, The101stClientGetsANewSlotAndAFreedSlotIsReused) {
    StartServer();
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 101; ++i) {
        clients.push_back(std::make_unique<TestClient>(port_));
        ASSERT_TRUE(clients.back()->Register(N("c" + std::to_string(i))));
    }
    // Registrations are written without waiting for each other, so the wait is for all 101 events
    // together, with a longer deadline.
    ASSERT_TRUE(sink_.WaitFor(2, 101, 20s));
    EXPECT_EQ(TableSize(), 101u);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(server_->GetIpState(N("c" + std::to_string(i)).c_str()), 0);
    // Connections may be given slots in another order than they were made, so the slot is looked
    // up by name, and before the close takes the name away.
    const int freed = SlotOf(N("c5"));
    ASSERT_GE(freed, 0);
    clients[5]->Close();
    // The disconnect event has to come first; a client connecting earlier could find the slot
    // still taken and make the table grow to 102.
    ASSERT_TRUE(sink_.WaitFor(3, 1));
    auto late = Connect(N("late"));
    EXPECT_EQ(SlotOf(N("late")), freed);
    EXPECT_EQ(TableSize(), 101u);
}

TEST_F(RelaynetServer, ConnectionsOverTheCapAreClosedAtOnce) {
    auto settings = testing::TestSettings();
    settings.max_connections = 2;
    StartServer(settings);
    auto a = Connect(N("a"));
    auto b = Connect(N("b"));
    // Both places must be taken before the third client tries, or it might be let in.
    ASSERT_TRUE(WaitConnected(2));
    TestClient c(port_);
    EXPECT_TRUE(c.WaitClosed());
    b->Close();
    // Waiting for the event makes sure that the place is free again before the next client
    // connects.
    ASSERT_TRUE(sink_.WaitFor(3, 1));
    auto d = Connect(N("d"));  // a freed place is taken again
    EXPECT_EQ(server_->Send("hello", N("d").c_str(), kSendToName), 0);
    EXPECT_EQ(d->ReadText(), "hello");
}

TEST_F(RelaynetServer, SendsReachByNameAllAndGroup) {
    StartServer();
    auto a = Connect(N("pc-a"));
    auto b = Connect(N("pc-b"));
    auto unregistered = Connect("");
    ASSERT_TRUE(WaitConnected(3));
    // Names are matched without regard to case: "PC-B" finds the client registered as "pc-b".
    ASSERT_EQ(server_->Group(N("PC-B").c_str(), 7), 0);
    EXPECT_EQ(server_->Group(N("nobody").c_str(), 7), -1);

    EXPECT_EQ(server_->Send("all", "", kSendToAll), 0);
    // Group 0 means the clients that are in no group: here the first client and the unregistered
    // one, but not the one in group 7.
    EXPECT_EQ(server_->Send("nogroup", "", 0), 0);
    EXPECT_EQ(server_->Send("g7", "", 7), 0);
    // A group without members is no error, while an unknown name below gives -1.
    EXPECT_EQ(server_->Send("nobody-has-9", "", 9), 0);
    EXPECT_EQ(server_->Send("to-b", N("Pc-B").c_str(), kSendToName), 0);
    EXPECT_EQ(server_->Send("x", N("unknown").c_str(), kSendToName), -1);
    EXPECT_EQ(a->ReadText(), "all");
    EXPECT_EQ(a->ReadText(), "nogroup");
    // Texts arrive in the order sent, so reading "g7" right after "all" also proves that "nogroup"
    // did not come here. The same reading shows that the first client got nothing meant for group
    // 7.
    EXPECT_EQ(b->ReadText(), "all");
    EXPECT_EQ(b->ReadText(), "g7");
    EXPECT_EQ(b->ReadText(), "to-b");
    EXPECT_EQ(unregistered->ReadText(), "all");
    EXPECT_EQ(unregistered->ReadText(), "nogroup");

    // Clearing the group puts its members back into group 0, so the later send to group 0 reaches
    // both clients.
    ASSERT_EQ(server_->ClearGroup(7), 0);
    EXPECT_EQ(server_->Send("", N("pc-b").c_str(), kSendToName), 0);
    EXPECT_EQ(server_->Send("back", "", 0), 0);
    const auto empty = b->ReadFrame();
    ASSERT_TRUE(empty);
    // An empty text is still a whole frame: the 29 bytes that each text frame has beyond its text.
    EXPECT_EQ(empty->size(), 29u);
    EXPECT_EQ(b->ReadText(), "back");
    EXPECT_EQ(a->ReadText(), "back");

    // Lookups take free slots too: they bear the empty name.
    EXPECT_EQ(server_->GetIpState(""), 0);
    EXPECT_EQ(server_->GetIpState(N("PC-A").c_str()), 0);
    EXPECT_EQ(server_->GetIpState(N("pc-z").c_str()), -1);
}

TEST_F(RelaynetServer, ChineseTextsCrossTheWireInTheAnsiCodePage) {
    StartServer();
    auto client = Connect(N("pc"));
    const std::string gbk_hello = "\xC4\xE3\xBA\xC3";  // 你好 in GBK
    ASSERT_TRUE(client->Write(TextFrame(gbk_hello)));
    ASSERT_TRUE(sink_.WaitFor(0, 1));
    EXPECT_EQ(sink_.events(0)[0].payload, "你好");
    // The length is counted after conversion to UTF-8: two characters of three bytes each and the
    // NUL make 7, where the wire carried four bytes of text.
    EXPECT_EQ(sink_.events(0)[0].wparam, 7u);
    EXPECT_EQ(server_->Send("你好", N("pc").c_str(), kSendToName), 0);
    EXPECT_EQ(client->ReadText(), gbk_hello);
}

TEST_F(RelaynetServer, StartAndStopFollowTheLifecycle) {
    EXPECT_EQ(MessageServer().Stop(), 0);
    MessageServer idle;
    EXPECT_EQ(idle.Send("x", "", kSendToAll), -1);
    EXPECT_EQ(idle.Send("x", "", kSendMulticast), -1);
    // Fails with no server running, yet the folder is remembered, as the next check shows.
    EXPECT_EQ(idle.BeginSave("folder"), -1);
    EXPECT_EQ(idle.save_folder(), "folder");
    EXPECT_EQ(idle.EndSave(), 0);
    EXPECT_EQ(idle.EndTestNet(), 0);
    EXPECT_EQ(idle.ClearGroup(-1), -1);

    StartServer();
    int other_port = 0;
    // A second start is refused and leaves the running server alone: the client below still
    // connects to it.
    EXPECT_EQ(server_->Start("127.0.0.1", 0, 0, &other_port), -1);
    auto client = Connect(N("pc"));
    EXPECT_EQ(server_->Stop(), 0);
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_EQ(server_->Send("x", "", kSendToAll), -1);
    // The same object can be started again after a stop. It needs a new sink, since the first was
    // handed over, and the port is written anew.
    ASSERT_EQ(
        server_->Start("127.0.0.1", 0, 0, &port_, std::make_unique<testing::ForwardingSink>(sink_)),
        0);
    auto again = Connect(N("pc-again"));
    EXPECT_EQ(server_->Send("hi", N("pc-again").c_str(), kSendToName), 0);
    EXPECT_EQ(again->ReadText(), "hi");
}

// The names of this process's threads, as the kernel keeps them.
std::multiset<std::string> ThreadNames() {
    std::multiset<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name)) names.insert(name);
    }
    return names;
}

// Each of the server's threads shows by its job in a debugger or `top -H`.
TEST_F(RelaynetServer, TheServersThreadsCarryTheirNames) {
    StartServer();
    // A thread names itself as it begins.
    std::multiset<std::string> names;
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] {
            names = ThreadNames();
            return names.count("relay-io") >= 1 && names.count("relay-accept") == 1 &&
                   names.count("relay-events") == 1;
        },
        60s));
    EXPECT_GE(names.count("relay-io"), 1u);
    EXPECT_EQ(names.count("relay-accept"), 1u);
    EXPECT_EQ(names.count("relay-events"), 1u);
}

// A host that takes a millisecond for each event, as a busy window does.
class SlowSink final : public HostSink {
  public:
    // Looks for "last" at the start of the payload only. The flood's texts consist of the letter
    // f, so they cannot be mistaken for the closing one.
    void Deliver(int k, std::uintptr_t, std::string payload, std::string) override {
        std::this_thread::sleep_for(1ms);
        if (k == 0 && payload.rfind("last", 0) == 0) last = true;
        ++delivered;
    }
    // Atomic because the test's thread reads them while the server is delivering.
    std::atomic<bool> last{false};
    std::atomic<int> delivered{0};
};

// Resident memory of this process.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // factor below. If the file cannot be read, the result is 0.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A client that sends as fast as it can against a slow host is held back by
// TCP, not queued in memory: the process stays near its cap while the client
// tries to push a gigabyte, and reading resumes once the host has caught up.
TEST_F(RelaynetServer, AFloodAgainstASlowHostIsHeldBackByTcpNotMemory) {
    auto settings = testing::TestSettings();
    settings.max_frame_bytes = 64u << 10;
    // 1 MiB, about 63 of the flood's frames of 16413 bytes.
    settings.max_held_receive_bytes = 1u << 20;
    auto slow = std::make_unique<SlowSink>();
    // Taken before the sink is moved into the server, which owns it from then on. The reference is
    // used only while the server still exists.
    SlowSink& host = *slow;
    MessageServer server(settings);
    int port = 0;
    ASSERT_EQ(server.Start("127.0.0.1", 0, 0, &port, std::move(slow)), 0);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)), 0);
    const std::string hello = RegistrationFrame("127.0.0.1");
    ASSERT_EQ(::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(hello.size()));

    const std::string frame = TextFrame(std::string(16u << 10, 'f'));
    // Measured after the connection is up, so that just the growth during the flood counts.
    const std::size_t baseline = ResidentBytes();
    std::size_t peak = baseline;
    std::uint64_t sent = 0;
    // Position within the current frame. A send may take only part of what is offered, and going
    // on from here keeps the stream made of whole frames: after 10000 of 16413 bytes the next send
    // offers the other 6413.
    std::size_t at = 0;
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (sent < (1ull << 30) && std::chrono::steady_clock::now() < end) {
        // Waits up to 20 ms for room, so a full socket neither spins the loop nor keeps it from
        // noticing the end time.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 20) > 0) {
            const ssize_t n =
                ::send(fd, frame.data() + at, frame.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<std::uint64_t>(n);
                at = (at + static_cast<std::size_t>(n)) % frame.size();
            }
        }
        peak = std::max(peak, ResidentBytes());
    }
    // At 1 ms or more per event the host takes at most about 2000 frames in two seconds, some 31
    // MiB. The limit leaves ample room for buffers and slow machines, but stays far below the
    // gigabyte offered.
    EXPECT_LT(sent, 256ull << 20) << "the client was held back";
#if defined(__SANITIZE_ADDRESS__)
    constexpr std::size_t kGrowth = 512u << 20;  // freed memory waits in the sanitizer's quarantine
#else
    constexpr std::size_t kGrowth = 64u << 20;
#endif
    // The peak starts at the baseline and only rises, so the unsigned difference cannot wrap.
    EXPECT_LT(peak - baseline, kGrowth) << "what the server held stayed near its cap";

    // The rest of the frame, then a last text: it arrives once the host
    // has worked through what was held.
    std::string rest = frame.substr(at) + TextFrame("last");
    // At 0 the last frame went out whole, and substr(0) would send a complete extra one.
    if (at == 0) rest = TextFrame("last");
    for (std::size_t done = 0; done < rest.size();) {
        // Without MSG_DONTWAIT this blocks until the server reads again, so getting through the
        // loop depends on reading having resumed.
        const ssize_t n = ::send(fd, rest.data() + done, rest.size() - done, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        done += static_cast<std::size_t>(n);
    }
    EXPECT_TRUE(crest::harness::WaitUntil([&] { return host.last.load(); }, 60s))
        << host.delivered.load() << " events delivered";
    ::close(fd);
    server.Stop();
}

}  // namespace
}  // namespace relaynet
