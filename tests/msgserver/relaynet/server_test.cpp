// The server over real loopback sockets: frames in and out, registration,
// disconnects, many clients, sends by name, to all and to groups, limits.

#include <gtest/gtest.h>

#include <thread>

#include "server_fixture.h"

namespace relaynet {
namespace {

using testing::Frame;
using testing::RegistrationFrame;
using testing::ServerTest;
using testing::TestClient;
using testing::TextFrame;
using namespace std::chrono_literals;

class RelaynetServer : public ServerTest {};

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
        const std::string name = "pc-" + std::to_string(n++);
        auto client = Connect(name);
        std::vector<std::string> writes = c.writes;
        if (writes.empty()) {
            for (char byte : one) writes.emplace_back(1, byte);
        }
        const std::size_t before = sink_.events(0).size();
        for (const auto& bytes : writes) {
            ASSERT_TRUE(client->Write(bytes));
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
    ASSERT_TRUE(client.Write(RegistrationFrame("10.0.0.8", ';') + TextFrame("hi")));
    ASSERT_TRUE(sink_.WaitFor(0, 1));
    const auto events = sink_.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].k, 2);
    EXPECT_EQ(events[0].payload, "10.0.0.8");
    EXPECT_EQ(events[0].wparam, 9u);
    EXPECT_EQ(events[1].payload, "hi");
}

TEST_F(RelaynetServer, ADuplicateNameIsRefusedOnlyFromAnotherAddress) {
    StartServer();
    struct Case {
        const char* what;
        std::string source;
        std::string name;
        bool accepted;
    };
    auto first = Connect("pc", "127.0.0.1");
    const Case cases[] = {
        {"same name, another address", "127.0.0.2", "pc", false},
        {"same name, same address", "127.0.0.1", "pc", true},
        {"other letter case, another address", "127.0.0.3", "PC", true},
    };
    for (const auto& c : cases) {
        TestClient client(port_, c.source);
        const std::size_t before = sink_.events(2).size();
        ASSERT_TRUE(client.Register(c.name));
        if (c.accepted) {
            EXPECT_TRUE(sink_.WaitFor(2, before + 1)) << c.what;
        } else {
            EXPECT_EQ(client.ReadText(), "HAVEEXIT") << c.what;
            EXPECT_EQ(sink_.events(2).size(), before) << c.what;
            // The connection stays open and may register another name.
            ASSERT_TRUE(client.Register("pc-other"));
            EXPECT_TRUE(sink_.WaitFor(2, before + 1)) << c.what;
        }
    }
}

TEST_F(RelaynetServer, DisconnectsAreReportedByHowTheConnectionEnded) {
    StartServer();
    auto silent = Connect("");
    auto leaving = Connect("leaving");
    auto breaking = Connect("breaking");
    silent->Close();
    leaving->Close();
    ASSERT_TRUE(sink_.WaitFor(3, 1));
    breaking->Reset();
    ASSERT_TRUE(sink_.WaitFor(1, 1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sink_.events(3).size(), 1u);
    EXPECT_EQ(sink_.events(3)[0].payload, "leaving");
    EXPECT_EQ(sink_.events(1).size(), 1u);
    EXPECT_EQ(sink_.events(1)[0].payload, "breaking");
}

TEST_F(RelaynetServer, AnOversizeFrameClosesItsConnectionWithADisconnectEvent) {
    auto settings = testing::TestSettings();
    settings.max_frame_bytes = 1024;
    StartServer(settings);
    auto client = Connect("big");
    ASSERT_TRUE(client->Write(Frame(std::string(2000, 'x')).substr(0, 600)));
    EXPECT_TRUE(client->WaitClosed());
    ASSERT_TRUE(sink_.WaitFor(1, 1));
    EXPECT_EQ(sink_.events(1)[0].payload, "big");
    EXPECT_EQ(server_->GetIpState("big"), -1);
}

TEST_F(RelaynetServer, The101stClientGetsANewSlotAndAFreedSlotIsReused) {
    StartServer();
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 101; ++i) {
        clients.push_back(std::make_unique<TestClient>(port_));
        ASSERT_TRUE(clients.back()->Register("c" + std::to_string(i)));
    }
    ASSERT_TRUE(sink_.WaitFor(2, 101, 20s));
    EXPECT_EQ(TableSize(), 101u);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(server_->GetIpState(("c" + std::to_string(i)).c_str()), 0);
    const int freed = SlotOf("c5");
    ASSERT_GE(freed, 0);
    clients[5]->Close();
    ASSERT_TRUE(sink_.WaitFor(3, 1));
    auto late = Connect("late");
    EXPECT_EQ(SlotOf("late"), freed);
    EXPECT_EQ(TableSize(), 101u);
}

TEST_F(RelaynetServer, ConnectionsOverTheCapAreClosedAtOnce) {
    auto settings = testing::TestSettings();
    settings.max_connections = 2;
    StartServer(settings);
    auto a = Connect("a");
    auto b = Connect("b");
    ASSERT_TRUE(WaitConnected(2));
    TestClient c(port_);
    EXPECT_TRUE(c.WaitClosed());
    b->Close();
    ASSERT_TRUE(sink_.WaitFor(3, 1));
    auto d = Connect("d");  // a freed place is taken again
    EXPECT_EQ(server_->Send("hello", "d", kSendToName), 0);
    EXPECT_EQ(d->ReadText(), "hello");
}

TEST_F(RelaynetServer, SendsReachByNameAllAndGroup) {
    StartServer();
    auto a = Connect("pc-a");
    auto b = Connect("pc-b");
    auto unregistered = Connect("");
    ASSERT_TRUE(WaitConnected(3));
    ASSERT_EQ(server_->Group("PC-B", 7), 0);
    EXPECT_EQ(server_->Group("nobody", 7), -1);

    EXPECT_EQ(server_->Send("all", "", kSendToAll), 0);
    EXPECT_EQ(server_->Send("nogroup", "", 0), 0);
    EXPECT_EQ(server_->Send("g7", "", 7), 0);
    EXPECT_EQ(server_->Send("nobody-has-9", "", 9), 0);
    EXPECT_EQ(server_->Send("to-b", "Pc-B", kSendToName), 0);
    EXPECT_EQ(server_->Send("x", "unknown", kSendToName), -1);
    EXPECT_EQ(a->ReadText(), "all");
    EXPECT_EQ(a->ReadText(), "nogroup");
    EXPECT_EQ(b->ReadText(), "all");
    EXPECT_EQ(b->ReadText(), "g7");
    EXPECT_EQ(b->ReadText(), "to-b");
    EXPECT_EQ(unregistered->ReadText(), "all");
    EXPECT_EQ(unregistered->ReadText(), "nogroup");

    ASSERT_EQ(server_->ClearGroup(7), 0);
    EXPECT_EQ(server_->Send("", "pc-b", kSendToName), 0);
    EXPECT_EQ(server_->Send("back", "", 0), 0);
    const auto empty = b->ReadFrame();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 29u);
    EXPECT_EQ(b->ReadText(), "back");
    EXPECT_EQ(a->ReadText(), "back");

    // Lookups take free slots too: they bear the empty name.
    EXPECT_EQ(server_->GetIpState(""), 0);
    EXPECT_EQ(server_->GetIpState("PC-A"), 0);
    EXPECT_EQ(server_->GetIpState("pc-z"), -1);
}

TEST_F(RelaynetServer, ChineseTextsCrossTheWireInTheAnsiCodePage) {
    StartServer();
    auto client = Connect("pc");
    const std::string gbk_hello = "\xC4\xE3\xBA\xC3";  // 你好 in GBK
    ASSERT_TRUE(client->Write(TextFrame(gbk_hello)));
    ASSERT_TRUE(sink_.WaitFor(0, 1));
    EXPECT_EQ(sink_.events(0)[0].payload, "你好");
    EXPECT_EQ(sink_.events(0)[0].wparam, 7u);
    EXPECT_EQ(server_->Send("你好", "pc", kSendToName), 0);
    EXPECT_EQ(client->ReadText(), gbk_hello);
}

TEST_F(RelaynetServer, StartAndStopFollowTheLifecycle) {
    EXPECT_EQ(MessageServer().Stop(), 0);
    MessageServer idle;
    EXPECT_EQ(idle.Send("x", "", kSendToAll), -1);
    EXPECT_EQ(idle.Send("x", "", kSendMulticast), -1);
    EXPECT_EQ(idle.BeginSave("folder"), -1);
    EXPECT_EQ(idle.save_folder(), "folder");
    EXPECT_EQ(idle.EndSave(), 0);
    EXPECT_EQ(idle.EndTestNet(), 0);
    EXPECT_EQ(idle.ClearGroup(-1), -1);

    StartServer();
    int other_port = 0;
    EXPECT_EQ(server_->Start("127.0.0.1", 0, 0, &other_port), -1);
    auto client = Connect("pc");
    EXPECT_EQ(server_->Stop(), 0);
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_EQ(server_->Send("x", "", kSendToAll), -1);
    ASSERT_EQ(
        server_->Start("127.0.0.1", 0, 0, &port_, std::make_unique<testing::ForwardingSink>(sink_)),
        0);
    auto again = Connect("pc-again");
    EXPECT_EQ(server_->Send("hi", "pc-again", kSendToName), 0);
    EXPECT_EQ(again->ReadText(), "hi");
}

}  // namespace
}  // namespace relaynet
