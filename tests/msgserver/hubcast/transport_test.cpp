// The two transports over fake libraries: the hidden window and the event
// messages, the text form, sending, failures and the trace files.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "fakes.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "hubcast/component_logs.h"
#include "hubcast/tcp_server.h"
#include "hubcast/udp_server.h"
#include "platform/text/codepage.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace hubcast {
namespace {

namespace fs = std::filesystem;
namespace win = crest::win;
using testing::FakeBoardlink;
using testing::FakeRelaynet;

// Takes the events of both transports, so one type serves both fixtures. Events go into lines in
// the order they were raised, and errors are kept apart so that a test can demand that one list
// stays empty.
struct Recorder final : TcpServerEvents, UdpServerEvents {
    void TcpConnect(const std::string& ip) override {
        lines.push_back("TcpConnect(" + ip + ")");
        // Runs while the library's message is still being delivered, which lets a test call the
        // transport from inside its own event.
        if (on_connect) on_connect();
    }
    std::function<void()> on_connect;
    void TcpDisConnect(const std::string& ip) override {
        lines.push_back("TcpDisConnect(" + ip + ")");
    }
    void TCPDisConnectSafe(const std::string& ip) override {
        lines.push_back("TCPDisConnectSafe(" + ip + ")");
    }
    void TCPMsgReceive(const std::string& m, const std::string& ip) override {
        lines.push_back("TCPMsgReceive(" + m + "," + ip + ")");
    }
    void UDPMsgReceive(const std::string& m) override {
        lines.push_back("UDPMsgReceive(" + m + ")");
    }
    void Error(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

// Hands the window's messages back to the transport, as the engine does.
struct Forward final : win::WindowProc {
    // Set after construction, because the transport takes this object in its constructor and so
    // neither can be complete first. Handle uses it unchecked, so it must be set before the window
    // gets a message.
    Cls_TcpServer* tcp = nullptr;
    win::Lresult Handle(win::Message& m) override { return tcp->TcpHandleMessage(m); }
};

// Tests the TCP transport without the engine; each message travels from the fake library to the
// hidden window, through Forward into TcpHandleMessage and out to the recorder.
class TcpTransport : public ::testing::Test {
  protected:
    TcpTransport() { forward_.tcp = &tcp_; }

    crest::harness::TempDir dir_;
    std::shared_ptr<ComponentLogs> logs_ = std::make_shared<ComponentLogs>(dir_.path());
    FakeRelaynet relaynet_;
    Recorder events_;
    Forward forward_;
    // Declared last because it holds on to the members above; it is built after them and destroyed
    // before them.
    Cls_TcpServer tcp_{relaynet_, events_, forward_, logs_};
};

TEST_F(TcpTransport, StartsTheLibraryWithItsHiddenWindowAndStopsIt) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    // The handle is saved here because the second start replaces the window, and the test must
    // still be able to ask whether the old one is gone.
    const win::Hwnd window = tcp_.window();
    EXPECT_EQ(win::GetWindowText(window), "SOCKET_WINDOW");
    EXPECT_EQ(win::GetWindowInfo(window)->class_name, "STATIC");
    EXPECT_EQ(relaynet_.group, "10.1.1.5");
    EXPECT_EQ(relaynet_.udp_port, 0);
    EXPECT_EQ(relaynet_.window, window);
    EXPECT_EQ(tcp_.ListenPort(), 9521);

    // A second start restarts the library.
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    EXPECT_EQ(relaynet_.stops, 1);
    EXPECT_FALSE(win::IsWindow(window));

    tcp_.StopTCPServer();
    EXPECT_EQ(relaynet_.stops, 2);
    EXPECT_EQ(tcp_.window(), 0u);
    EXPECT_EQ(tcp_.ListenPort(), 9521) << "the port is kept after a stop";
    // Stopping twice must reach the library only once, so the count stays at 2: one from the
    // restart and one from the first stop.
    tcp_.StopTCPServer();
    EXPECT_EQ(relaynet_.stops, 2) << "stopping when stopped calls nothing";
}

TEST_F(TcpTransport, EventMessagesBecomeEventsAndAreAcknowledged) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    relaynet_.Connect("10.1.1.20");
    relaynet_.Text("10.1.1.20S|LOGIN|tom|1");
    relaynet_.Text("  10.1.1.20S|x  ");
    relaynet_.Disconnect("10.1.1.20", true);
    relaynet_.Disconnect("10.1.1.21", false);
    EXPECT_EQ(events_.lines, (std::vector<std::string>{
                                 "TcpConnect(10.1.1.20)",
                                 "TCPMsgReceive(LOGIN|tom|1,10.1.1.20)",
                                 "TCPMsgReceive(x,10.1.1.20)",
                                 "TCPDisConnectSafe(10.1.1.20)",
                                 "TcpDisConnect(10.1.1.21)",
                             }));
    // One acknowledgement for each of the five messages, whatever its kind.
    EXPECT_EQ(relaynet_.acknowledged, 5);
}

// The six texts lack the bar, the S before it or the address. The fake finds no sender in them
// either, so each arrives with an empty name. They are still acknowledged, since the library did
// deliver them.
TEST_F(TcpTransport, TextsOfAnotherFormRaiseNothingButAreAcknowledged) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    for (const char* text : {"abc", "10.1.1.20|LOGIN", "10.1.1.20X|LOGIN", "   ", "", "|x"})
        relaynet_.Text(text);
    EXPECT_TRUE(events_.lines.empty());
    EXPECT_EQ(relaynet_.acknowledged, 6);
}

// The sender of a text is the client's registered name, never what the text
// claims; an unregistered client speaks for no one.
TEST_F(TcpTransport, ATextsSenderIsItsClientsRegisteredName) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    relaynet_.Text("10.1.1.99S|LOGIN|tom|1", "10.1.1.20");
    // An empty registered name raises nothing even though the text is well formed, but it is
    // acknowledged like the first.
    relaynet_.Text("10.1.1.99S|LOGIN|eve|1", "");
    EXPECT_EQ(events_.lines, (std::vector<std::string>{"TCPMsgReceive(LOGIN|tom|1,10.1.1.20)"}));
    EXPECT_EQ(relaynet_.acknowledged, 2);
}

// The event numbers without the library's data (an integer post, from this
// process or another) hold no pointer: nothing is read, raised or acknowledged.
TEST_F(TcpTransport, EventNumbersWithoutTheLibrarysDataAreIgnored) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    for (win::MessageId id :
         {kNetText, kNetAbnormalDisconnect, kNetConnect, kNetNormalDisconnect}) {
        // Here 0x1124 stands where the text pointer would be, and no HostEvent is attached.
        // Reading it as an address would crash the test. Both ways in are tried: the sent message
        // is handled at once, the posted one only when the queue is processed.
        win::SendMessage(tcp_.window(), id, 5, 0x1124);
        ASSERT_TRUE(win::PostMessage(tcp_.window(), id, 5, 0x1124));
    }
    win::ProcessPendingMessages();
    EXPECT_TRUE(events_.lines.empty());
    EXPECT_EQ(relaynet_.acknowledged, 0);
    EXPECT_TRUE(win::IsWindow(tcp_.window()));
}

// Messages 1128 and 1129 also come with the library's data, yet the transport does not treat them
// as its own. Unlike a malformed text, they are not even acknowledged.
TEST_F(TcpTransport, FileAndTestReportMessagesGoToTheWindowsOwnProcedure) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    relaynet_.Deliver(1128, "a/b.txt");
    relaynet_.Deliver(1129, std::string(60, '\0'));
    EXPECT_TRUE(events_.lines.empty());
    EXPECT_EQ(relaynet_.acknowledged, 0);
    EXPECT_TRUE(win::IsWindow(tcp_.window()));
}

// Sending fails in three ways: before the start, with an empty name, and when the library returns
// -1. The first two must be caught before the library is called, so sent stays empty until the
// valid send.
TEST_F(TcpTransport, SendsToOneClientByName) {
    EXPECT_FALSE(tcp_.SendTCPMsg("hello", "10.1.1.20")) << "not started";
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    EXPECT_FALSE(tcp_.SendTCPMsg("hello", ""));
    EXPECT_TRUE(relaynet_.sent.empty()) << "an empty name calls nothing";
    EXPECT_TRUE(tcp_.SendTCPMsg("hello", "10.1.1.20"));
    ASSERT_EQ(relaynet_.sent.size(), 1u);
    EXPECT_EQ(relaynet_.sent[0].text, "hello");
    EXPECT_EQ(relaynet_.sent[0].name, "10.1.1.20");
    // The transport passes this fixed mode with a send to a named client.
    EXPECT_EQ(relaynet_.sent[0].mode, -3);
    relaynet_.send_result = -1;
    EXPECT_FALSE(tcp_.SendTCPMsg("hello", "10.1.1.99"));
}

// A stop inside an event is split in two. The transport lets go of its window at once, so window()
// is 0, but the library's stop and the removal of the window wait until the queue is pumped.
TEST_F(TcpTransport, AStopFromInsideAnEventStopsTheLibraryAfterTheDelivery) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    const win::Hwnd window = tcp_.window();
    events_.on_connect = [this] { tcp_.StopTCPServer(); };
    relaynet_.Connect("10.1.1.20");
    EXPECT_EQ(relaynet_.stops, 0) << "the library's stop would wait for this very delivery";
    EXPECT_EQ(tcp_.window(), 0u);
    // The fake still holds the old handle, and that window exists until the pump, so this message
    // does arrive; it must be swallowed without an event.
    relaynet_.Connect("10.1.1.21");
    EXPECT_EQ(events_.lines.size(), 1u) << "the window no longer raises events";
    testing::Pump();
    EXPECT_EQ(relaynet_.stops, 1);
    EXPECT_FALSE(win::IsWindow(window));
}

// The window has to exist before the library starts, since its handle is an argument, so a refusal
// must remove it again. The library's stop is called even then. The refusal shows only in the
// return value, not through Error.
TEST_F(TcpTransport, ARefusedStartRemovesTheWindow) {
    relaynet_.start_result = -1;
    EXPECT_FALSE(tcp_.StartTCPServer("10.1.1.5", false));
    EXPECT_EQ(tcp_.window(), 0u);
    EXPECT_EQ(relaynet_.stops, 1);
    EXPECT_TRUE(events_.errors.empty());
}

// Built by hand because the fixture always has a working fake. Binding to a missing file does not
// fail by itself; the failure appears at the start, as error 53.
TEST(TcpTransportBinding, AMissingLibraryIsReportedThroughError) {
    crest::harness::TempDir dir;
    auto relaynet = BindRelaynet(dir.path() + "/libnothere.so");
    Recorder events;
    Forward forward;
    Cls_TcpServer tcp(*relaynet, events, forward, std::make_shared<ComponentLogs>(dir.path()));
    forward.tcp = &tcp;
    EXPECT_FALSE(tcp.StartTCPServer("10.1.1.5", false));
    EXPECT_EQ(tcp.window(), 0u);
    ASSERT_FALSE(events.errors.empty());
    // Only the beginning is compared, because the rest of the message depends on the temporary
    // path.
    EXPECT_EQ(events.errors[0].rfind("Error:53 StartTCPServer->File not found: ", 0), 0u)
        << events.errors[0];
}

// The same traffic runs twice, first with the switch off and then on. The switch is an argument of
// the start, so a second start is needed to change it.
TEST_F(TcpTransport, TraceLinesOnlyWhileTheSwitchIsOn) {
    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", false));
    relaynet_.Connect("10.1.1.20");
    tcp_.SendTCPMsg("hi", "10.1.1.20");
    EXPECT_FALSE(fs::exists(dir_.path() + "/Log"));

    ASSERT_TRUE(tcp_.StartTCPServer("10.1.1.5", true));
    relaynet_.Connect("10.1.1.20");
    tcp_.SendTCPMsg("hi", "10.1.1.20");
    const std::string log = crest::harness::ReadFile(dir_.path() + "/Log/TCPlog.txt");
    // The search begins at the end of the time stamp, so the test does not depend on when it runs.
    EXPECT_NE(log.find("秒: 正常连接:10.1.1.20\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("秒: 发送TCP-->:hi  10.1.1.20\r\n"), std::string::npos) << log;
}

// Tests the UDP transport with its own group and port, which differ from those in FakeEngine, so a
// value fixed in the code would show up.
class UdpTransport : public ::testing::Test {
  protected:
    crest::harness::TempDir dir_;
    FakeBoardlink boardlink_;
    Recorder events_;
    Cls_UdpServer udp_{boardlink_,
                       events_,
                       nullptr,
                       {"239.1.2.3", 30111},
                       std::make_shared<ComponentLogs>(dir_.path())};
};

// The second stop finds nothing running and must not call EXITINIT again.
TEST_F(UdpTransport, StartsOnTheConfiguredGroupAndStops) {
    ASSERT_TRUE(udp_.StartUDPServer(23, false));
    EXPECT_EQ(boardlink_.group, "239.1.2.3");
    EXPECT_EQ(boardlink_.port, 30111);
    udp_.StopUDPServer();
    udp_.StopUDPServer();
    EXPECT_EQ(boardlink_.exits, 1);
}

// Any result but 0 here counts as a failed start. The library was never set up, so a later stop
// must not tear it down.
TEST_F(UdpTransport, AFailedStartIsNotStoppedLater) {
    boardlink_.init_result = 2;
    EXPECT_FALSE(udp_.StartUDPServer(23, false));
    udp_.StopUDPServer();
    EXPECT_EQ(boardlink_.exits, 0);
}

// The limit counts characters, not bytes: "上课了" is three characters but nine bytes in UTF-8 and is
// dropped, while "abcd" with only four bytes passes.
TEST_F(UdpTransport, TextsOfThreeCharactersOrFewerRaiseNothing) {
    ASSERT_TRUE(udp_.StartUDPServer(23, false));
    udp_.UdpHandleMessage("abc");
    udp_.UdpHandleMessage("上课了");
    udp_.UdpHandleMessage("abcd");
    udp_.UdpHandleMessage("上课了吗");
    EXPECT_EQ(events_.lines,
              (std::vector<std::string>{"UDPMsgReceive(abcd)", "UDPMsgReceive(上课了吗)"}));
}

// The library gets the text in the ANSI code page, while the trace is searched for the UTF-8 form,
// so the conversion must apply to the sent copy only.
TEST_F(UdpTransport, SendsSingleByteTextsInTheClassroomCodePage) {
    ASSERT_TRUE(udp_.StartUDPServer(23, true));
    udp_.SendUDPMsg("BEGIN|上课");
    ASSERT_EQ(boardlink_.sent.size(), 1u);
    EXPECT_EQ(boardlink_.sent[0], crest::text::Utf8ToAnsi("BEGIN|上课"));
    // For this library 0 means that the send failed, the reverse of CR_SendMessage in the other
    // fake. SendUDPMsg reports it in the trace.
    boardlink_.send_result = 0;
    udp_.SendUDPMsg("again");
    const std::string log = crest::harness::ReadFile(dir_.path() + "/Log/UDPlog.txt");
    EXPECT_NE(log.find("发送UDP-->:BEGIN|上课\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" 发送UDP失败again\r\n"), std::string::npos) << log;
}

// As with TCP, the missing library shows only at the start, and it must be reported exactly once.
TEST(UdpTransportBinding, AMissingLibraryIsReportedThroughError) {
    crest::harness::TempDir dir;
    auto boardlink = BindBoardlink(dir.path() + "/libnothere.so");
    Recorder events;
    Cls_UdpServer udp(*boardlink, events, nullptr, {}, std::make_shared<ComponentLogs>(dir.path()));
    EXPECT_FALSE(udp.StartUDPServer(23, false));
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(events.errors[0].rfind("Error:53 StartUDPServer->", 0), 0u) << events.errors[0];
}

}  // namespace
}  // namespace hubcast
