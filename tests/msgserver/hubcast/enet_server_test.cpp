// The server engine over fake libraries: local addresses, start and stop,
// seats, the two 100 ms batches, sending and the trace log.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/log/daily_log.h"
#include "fakes.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "hubcast/local_addresses.h"
#include "platform/win/clock.h"
#include "platform/win/message_window.h"

namespace hubcast {
namespace {

namespace fs = std::filesystem;
namespace win = crest::win;
using namespace std::chrono_literals;
using testing::FakeEngine;
using testing::OneAdapter;
using testing::Pump;
using testing::RecordingSubscriber;
using Lines = std::vector<std::string>;

TEST(LocalAddresses, KeepsWellFormedClassroomAddressesOnly) {
    struct Case {
        const char* ip;
        const char* mask;
        bool usable;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"10.1.1.5", "255.0.0.0", true},
             {"1.2.3.4", "255.255.255.0", true},  // seven characters, a valid address
             {"192.168.10.20", "255.255.255.0", true},
             {"127.0.0.1", "255.0.0.0", false},
             {"0.0.0.0", "0.0.0.0", false},
             {"169.254.3.4", "255.255.0.0", false},
             {"0.1.2.3", "255.0.0.0", false},
             {"10.1.1.6", "255.255.255.255", false},
             {"10.1.1.7", "0.0.0.0", false},
             {"1.2.3", "255.0.0.0", false},
             {" 1.2.3.4", "255.0.0.0", false},
             {"", "255.0.0.0", false},
         }) {
        // One expectation serves all the rows, so the message has to name the row that failed.
        EXPECT_EQ(IsUsableLocalAddress(c.ip, c.mask), c.usable) << c.ip << " " << c.mask;
    }
}

// Runs a whole engine on one thread: the fakes deliver library messages synchronously, and the
// manual clock with Pump decides when the batches go out. What the engine raises collects in seen_
// and is not cleared during a test.
class Engine : public ::testing::Test {
  protected:
    // The manual clock is installed before any test calls StartServer, so the timers set there
    // follow it and not real time.
    void SetUp() override {
        clock_ = win::UseManualClock();
        ASSERT_NE(window_.hwnd(), 0u);
        fake_.engine->Subscribe(&seen_);
    }
    // The clock is set process-wide, so it is taken out again before the next test runs.
    void TearDown() override { win::SetClock(nullptr); }

    Cls_EnetServer& engine() { return *fake_.engine; }
    testing::FakeRelaynet& relaynet() { return *fake_.relaynet; }
    bool Start(bool trace = false) {
        return engine().StartServer(window_.hwnd(), 23, 0, trace, false);
    }
    // Lets the 100 ms timers fire.
    void Tick() {
        // Advancing the clock only makes a timer due; its handler runs when Pump dispatches the
        // message, so both steps are needed in this order.
        clock_->Advance(100ms);
        Pump();
    }
    // Both ends are included: Connect(1, 300) brings in 300 clients, s1 to s300.
    void Connect(int from, int to) {
        for (int i = from; i <= to; ++i) relaynet().Connect("s" + std::to_string(i));
    }

    crest::harness::TempDir dir_;
    std::shared_ptr<win::ManualClock> clock_;
    win::MessageWindow window_{win::WindowSpec::Of("HubcastTest", "frmMessageRec"),
                               [](win::Message& m) { return win::DefWindowProc(m); }};
    // Declared after dir_ because members are built in order and this one reads dir_.path().
    FakeEngine fake_{dir_.path()};
    RecordingSubscriber seen_;
};

// The listening port is 9521 because the fake library reports it, and ListenPort gives 0 both
// before the start and after the stop. Group and port of the UDP side come from the parts that
// FakeEngine fills in.
TEST_F(Engine, StartsBothTransportsOnTheFirstUsableAddress) {
    EXPECT_EQ(engine().ListenPort(), 0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(relaynet().group, "10.1.1.5");
    EXPECT_EQ(fake_.boardlink->inits, 1);
    EXPECT_EQ(fake_.boardlink->group, "224.0.0.1");
    EXPECT_EQ(fake_.boardlink->port, 30018);
    EXPECT_EQ(engine().ListenPort(), 9521);
    engine().StopServer();
    EXPECT_EQ(engine().ListenPort(), 0);
    EXPECT_EQ(relaynet().stops, 1);
    EXPECT_EQ(fake_.boardlink->exits, 1);
}

// The adapter has two addresses, one link-local and one loopback, so the search must reject both.
// The failure is quiet: StartServer returns false, no transport is created and no Error is raised.
TEST(EngineAddresses, NoUsableAddressStartsNothing) {
    crest::harness::TempDir dir;
    std::vector<crest::net::Adapter> adapters = OneAdapter("169.254.1.2", "255.255.0.0");
    adapters[0].addresses.push_back({"127.0.0.1", "255.0.0.0"});
    FakeEngine fake(dir.path(), adapters);
    RecordingSubscriber seen;
    fake.engine->Subscribe(&seen);
    EXPECT_FALSE(fake.engine->StartServer(0, 23, 0, false, false));
    EXPECT_EQ(fake.relaynet->starts, 0);
    EXPECT_EQ(fake.engine->tcp_server(), nullptr);
    EXPECT_TRUE(seen.errors.empty());
    EXPECT_EQ(fake.engine->GetNetIp(1), "");
}

// TCP starts first and UDP second. When the UDP library answers 3, the TCP side that is already
// running must be stopped, or it would go on listening behind a failed start.
TEST_F(Engine, AUdpFailureStopsTheTcpTransportAgain) {
    fake_.boardlink->init_result = 3;
    EXPECT_FALSE(Start());
    EXPECT_EQ(relaynet().starts, 1);
    EXPECT_EQ(relaynet().stops, 1);
    // With TCP refused the engine never reaches UDP, so inits still shows the 1 from the first
    // attempt.
    relaynet().start_result = -1;
    EXPECT_FALSE(Start());
    EXPECT_EQ(fake_.boardlink->inits, 1) << "no UDP start after a TCP failure";
}

// The refused client s301 meets two kinds of reaction: the error and the PT_ENETCONN_CLIENTFLOW
// text go out at once, while the overflow event waits for the 100 ms timer.
TEST_F(Engine, SeatsThreeHundredClientsAndRefusesTheNext) {
    ASSERT_TRUE(Start());
    Connect(1, 300);
    EXPECT_EQ(seen_.Lines("EnetConnect(").size(), 300u);
    EXPECT_EQ(engine().GetConnectCount(), 300);
    EXPECT_TRUE(relaynet().sent.empty());

    relaynet().Connect("s301");
    EXPECT_EQ(engine().GetConnectCount(), 300);
    ASSERT_EQ(seen_.errors.size(), 1u);
    EXPECT_NE(
        seen_.errors[0].find(" m_clsTcpServer_TCPConnect->s301 已超过最大支持的客户端人数300"),
        std::string::npos)
        << seen_.errors[0];
    ASSERT_EQ(relaynet().sent.size(), 1u);
    EXPECT_EQ(relaynet().sent[0].text, "PT_ENETCONN_CLIENTFLOW");
    EXPECT_EQ(relaynet().sent[0].name, "s301");
    EXPECT_TRUE(seen_.Lines("EnetClientOverFlow").empty()) << "reported by the timer";
    // 99 ms and then 1 ms pin the limit: nothing may come before the full 100 ms, and the event
    // must come exactly then.
    clock_->Advance(99ms);
    Pump();
    EXPECT_TRUE(seen_.Lines("EnetClientOverFlow").empty());
    clock_->Advance(1ms);
    Pump();
    EXPECT_EQ(seen_.Lines("EnetClientOverFlow"), Lines{"EnetClientOverFlow(s301)"});

    // Its texts and its disconnect raise nothing.
    relaynet().Text("s301S|hello");
    relaynet().Disconnect("s301");
    Tick();
    EXPECT_TRUE(seen_.Lines("EnetTCPMsgReceive").empty());
    EXPECT_TRUE(seen_.Lines("EnetDisconnect").empty());
}

// The list of waiting refusals holds 1000 names. Clients s301 to s1300 fill it, and s1301 gets
// neither the refusal text nor an overflow event, only its error, hence 1001 errors against 1000
// of the others.
TEST_F(Engine, AfterAThousandWaitingRefusalsTheNextAreOnlyReportedAsErrors) {
    ASSERT_TRUE(Start());
    Connect(1, 300);
    Connect(301, 1301);  // 1001 refusals before the timer fires
    EXPECT_EQ(seen_.errors.size(), 1001u);
    EXPECT_EQ(relaynet().sent.size(), 1000u);
    Tick();
    const Lines overflow = seen_.Lines("EnetClientOverFlow");
    ASSERT_EQ(overflow.size(), 1000u);
    EXPECT_EQ(overflow.front(), "EnetClientOverFlow(s301)");
    EXPECT_EQ(overflow.back(), "EnetClientOverFlow(s1300)");
}

// Of the 150 texts from s2 the first 100 wait and t101 to t150 are dropped. With the one from s1
// that makes 101; the text from "nobody", who has no seat, is lost. Delivery goes by seat and then
// by arrival, so "first" leads although it came last.
TEST_F(Engine, BatchesUpToAHundredTextsPerClientInArrivalOrder) {
    ASSERT_TRUE(Start());
    Connect(1, 2);
    for (int i = 1; i <= 150; ++i) relaynet().Text("s2S|t" + std::to_string(i));
    relaynet().Text("s1S|first");
    relaynet().Text("nobodyS|lost");
    EXPECT_TRUE(seen_.Lines("EnetTCPMsgReceive").empty());
    Tick();
    const Lines texts = seen_.Lines("EnetTCPMsgReceive");
    ASSERT_EQ(texts.size(), 101u);
    EXPECT_EQ(texts[0], "EnetTCPMsgReceive(first,s1)") << "seat order";
    EXPECT_EQ(texts[1], "EnetTCPMsgReceive(t1,s2)");
    EXPECT_EQ(texts[100], "EnetTCPMsgReceive(t100,s2)");

    // The next batch starts empty.
    relaynet().Text("s2S|again");
    Tick();
    // The recorder still holds the 101 earlier lines, so only the last one is compared.
    EXPECT_EQ(seen_.Lines("EnetTCPMsgReceive").back(), "EnetTCPMsgReceive(again,s2)");
}

// The disconnect event does not wait for the timer, so it overtakes the text sent before it. That
// text must then vanish with the seat; otherwise the subscriber would hear from a client it has
// already seen leave.
TEST_F(Engine, ADisconnectRaisedAtOnceDropsTheClientsWaitingTexts) {
    ASSERT_TRUE(Start());
    Connect(1, 1);
    relaynet().Text("s1S|hello");
    relaynet().Disconnect("s1", true);
    EXPECT_EQ(seen_.events, (Lines{"EnetConnect(s1)", "EnetDisconnect(s1)"}));
    Tick();
    EXPECT_EQ(seen_.events.size(), 2u);
    EXPECT_EQ(engine().GetConnectCount(), 0);
}

// Seats stay packed from 1 upwards. When s1 leaves, s2 moves from seat 2 to 1 and s3 from 3 to 2,
// and each waiting text must move along or it would be raised under the wrong name. The texts
// arrived as c, b, a but come out as b, c, in seat order.
TEST_F(Engine, FreeingTheFirstSeatMovesTheOthersDownWithTheirTexts) {
    ASSERT_TRUE(Start());
    Connect(1, 3);
    relaynet().Text("s3S|c");
    relaynet().Text("s2S|b");
    relaynet().Text("s1S|a");
    relaynet().Disconnect("s1");
    EXPECT_EQ(engine().seat(1).seat_key, "s2");
    EXPECT_EQ(engine().seat(2).seat_key, "s3");
    // A vacated seat is marked by an empty key.
    EXPECT_EQ(engine().seat(3).seat_key, "");
    Tick();
    EXPECT_EQ(seen_.Lines("EnetTCPMsgReceive"),
              (Lines{"EnetTCPMsgReceive(b,s2)", "EnetTCPMsgReceive(c,s3)"}));
}

// A client can return before the library reports the end of its old connection. The seat therefore
// has to outlast one disconnect after the second connect, and only the next one frees it, taking
// the count from 2 to 1.
TEST_F(Engine, AReconnectUnderTheSameNameKeepsItsSeatPastTheOldDisconnect) {
    ASSERT_TRUE(Start());
    Connect(1, 2);
    relaynet().Connect("s1");  // the same client on a new connection
    EXPECT_EQ(seen_.Lines("EnetConnect(s1)").size(), 1u) << "no second seat, no second event";
    EXPECT_EQ(engine().GetConnectCount(), 2);

    relaynet().Disconnect("s1");  // the old connection's late end
    EXPECT_TRUE(seen_.Lines("EnetDisconnect").empty());
    relaynet().Text("s1S|still here");
    Tick();
    EXPECT_EQ(seen_.Lines("EnetTCPMsgReceive"), Lines{"EnetTCPMsgReceive(still here,s1)"});

    relaynet().Disconnect("s1", true);  // the live connection ends
    EXPECT_EQ(seen_.Lines("EnetDisconnect"), Lines{"EnetDisconnect(s1)"});
    EXPECT_EQ(engine().GetConnectCount(), 1);
}

// An empty name means every seat. A name without a seat gives false and never reaches the library,
// which is why "none" is missing from the recorded sends.
TEST_F(Engine, SendsToOneSeatOrToAll) {
    ASSERT_TRUE(Start());
    Connect(1, 3);
    EXPECT_TRUE(engine().SendTCPMsg("one", "s2"));
    EXPECT_FALSE(engine().SendTCPMsg("none", "s9"));
    EXPECT_TRUE(engine().SendTCPMsg("all", ""));
    std::vector<std::string> sends;
    for (const auto& sent : relaynet().sent) sends.push_back(sent.text + ">" + sent.name);
    EXPECT_EQ(sends, (Lines{"one>s2", "all>s1", "all>s2", "all>s3"}));

    engine().SendTCPMsgExcept("but", "s1");
    // Four sends came before, and leaving out s1 adds s2 and s3, so there are six and index 4 is
    // the first new one.
    EXPECT_EQ(relaynet().sent.size(), 6u);
    EXPECT_EQ(relaynet().sent[4].name, "s2");

    engine().StopServer();
    EXPECT_FALSE(engine().SendTCPMsg("all", "")) << "no seat, no transport";
}

// The received text is handed to UdpHandleMessage directly, because FakeBoardlink stores its
// callback but never calls it.
TEST_F(Engine, SendsUdpTextsAndRaisesThoseItReceives) {
    ASSERT_TRUE(Start());
    engine().SendUDPMsg("BEGIN|1");
    EXPECT_EQ(fake_.boardlink->sent, Lines{"BEGIN|1"});
    engine().UdpHandleMessage("CLASS|2");
    EXPECT_EQ(seen_.events, Lines{"EnetUDPMsgReceive(CLASS|2)"});
}

// Starting again stops the running transport once and forgets its clients along with their waiting
// texts, so s1 can connect as a newcomer and take seat 1.
TEST_F(Engine, ASecondStartDropsEverySeat) {
    ASSERT_TRUE(Start());
    Connect(1, 2);
    relaynet().Text("s1S|pending");
    ASSERT_TRUE(Start());
    EXPECT_EQ(relaynet().stops, 1);
    EXPECT_EQ(engine().GetConnectCount(), 0);
    Tick();
    EXPECT_TRUE(seen_.Lines("EnetTCPMsgReceive").empty());
    Connect(1, 1);
    EXPECT_EQ(engine().seat(1).seat_key, "s1");
}

// The stop comes in the middle of the timer's batch, while the text from s2 is still waiting. The
// batch has to notice that the server is gone and end there.
TEST_F(Engine, ASubscriberMayStopTheServerFromAnEvent) {
    ASSERT_TRUE(Start());
    Connect(1, 2);
    relaynet().Text("s1S|stop");
    relaynet().Text("s2S|after");
    // The recorder calls this inside the engine's own notification, so StopServer runs while the
    // batch is still on the call stack.
    seen_.on_event = [this](const std::string& line) {
        if (line == "EnetTCPMsgReceive(stop,s1)") engine().StopServer();
    };
    Tick();
    EXPECT_EQ(seen_.Lines("EnetTCPMsgReceive"), Lines{"EnetTCPMsgReceive(stop,s1)"});
    EXPECT_EQ(engine().tcp_server(), nullptr);
}

TEST_F(Engine, TraceLinesForTheFirstConnection) {
    ASSERT_TRUE(Start(true));
    relaynet().Connect("10.1.1.20");
    // The file name carries the date of the log's SystemClock, not that of the manual clock.
    const std::string file =
        dir_.path() + "/ErrLog/EnetMessage(" +
        crest::log::FormatDatePattern("%Y-%m-%d", crest::log::SystemClock().Now()) + ").log";
    const std::string log = crest::harness::ReadFile(file);
    for (const char* line :
         {"之前没有连接过ip= 10.1.1.20\r\n", "连接人数m_intConnectCount=110.1.1.20\r\n",
          "客户端人数m_lngClientCount=110.1.1.20\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// Connecting, disconnecting and stopping are all exercised, and not even the log folders may be
// created.
TEST_F(Engine, WithoutTheTraceSwitchNoLogIsWritten) {
    ASSERT_TRUE(Start(false));
    Connect(1, 2);
    relaynet().Disconnect("s1");
    engine().StopServer();
    EXPECT_FALSE(fs::exists(dir_.path() + "/ErrLog"));
    EXPECT_FALSE(fs::exists(dir_.path() + "/Log"));
}

}  // namespace
}  // namespace hubcast
