/*
 * Drives the TCP server through its hub with peers on loopback addresses, and checks what the
 * peers receive as well as what the handlers and the log record. A peer registers when it is made
 * unless its second argument is false, and its address is then the key for sends and leave
 * reports. Handlers run on the server's loop, so two derived fixtures put in student handlers that
 * send from a callback or stall inside one. Silence is checked with a short timed receive,
 * arrivals with a longer shared deadline.
 */
#include <gtest/gtest.h>

#include <thread>

#include "common/frame/frame_writer.h"
#include "server_fixture.h"

namespace crest::comm {
namespace {

using testing::Eventually;
using namespace std::chrono_literals;

class TcpServerTest : public testing::ServerFixture {};

TEST_F(TcpServerTest, RegisteredStudentGetsHeartBeatReplies) {
    auto student = Peer("127.0.0.2");
    ASSERT_TRUE(student->SendText("127.0.0.2S|HeartBeat"));
    EXPECT_EQ(student->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat");
    EXPECT_TRUE(log.Contains("客户端连接：  套接字---"));
    EXPECT_TRUE(log.Contains("IP---127.0.0.2"));
}

TEST_F(TcpServerTest, ReRegistrationFromTheSameAddressReplacesTheOldConnection) {
    auto first = Peer("127.0.0.2");
    auto second = Peer("127.0.0.2");
    // An address belongs to one connection at a time: the later registration closes the earlier
    // one, and sends to the address then reach the newcomer.
    EXPECT_TRUE(first->WaitClosed(testing::kDeadline));
    EXPECT_TRUE(hub->Server().SendTo("127.0.0.2", "T|PT_Only|second"));
    EXPECT_EQ(second->Receive(testing::kDeadline), "T|PT_Only|second");
    EXPECT_EQ(hub->Server().RegisteredAddresses(), std::vector<std::string>{"127.0.0.2"});
}

TEST_F(TcpServerTest, RegistrationClaimingAnotherAddressIsRefused) {
    auto owner_peer = Peer("127.0.0.2");
    auto intruder = Peer("127.0.0.3", false);
    // Register succeeds here even though the claim is refused. The refusal shows in the silence
    // that follows, in the log, and in the owner still receiving texts for its address.
    ASSERT_TRUE(intruder->Register("127.0.0.2"));
    EXPECT_FALSE(intruder->Receive(300ms));
    EXPECT_TRUE(hub->Server().SendTo("127.0.0.2", "T|PT_Mine"));
    EXPECT_EQ(owner_peer->Receive(testing::kDeadline), "T|PT_Mine");
    EXPECT_TRUE(log.Contains("拒绝注册"));
}

TEST_F(TcpServerTest, BroadcastSkipsTheTablet) {
    auto a = Peer("127.0.0.2");
    auto b = Peer("127.0.0.3");
    auto unregistered = Peer("127.0.0.4", false);
    auto tablet = Peer("127.0.0.9");
    // The count includes connections that have not registered, so 4 means the three registered
    // peers and the silent one are all in place. Broadcasting earlier could give a smaller count.
    ASSERT_TRUE(Eventually([&] { return hub->Server().ClientCount() == 4; }));

    owner.state.SetTabletAddress("127.0.0.9");
    // With a tablet address set, the text goes to every connection but the tablet's, registered or
    // not: 4 - 1 = 3.
    EXPECT_EQ(hub->Server().Broadcast("T|PT_DataShow|1|x"), 3u);
    for (auto* p : {a.get(), b.get(), unregistered.get()}) {
        EXPECT_EQ(p->Receive(testing::kDeadline), "T|PT_DataShow|1|x") << p->local_address();
    }
    // The tablet's next text is the one sent to it alone.
    hub->Server().SendTo("127.0.0.9", "T|MT_PCSCREEN_EXIT");
    EXPECT_EQ(tablet->Receive(testing::kDeadline), "T|MT_PCSCREEN_EXIT");

    // Without a tablet every registered connection gets it, the unregistered one not.
    owner.state.SetTabletAddress("");
    EXPECT_EQ(hub->Server().Broadcast("T|PT_TeacherStop|127.0.0.1"), 3u);
    EXPECT_EQ(tablet->Receive(testing::kDeadline), "T|PT_TeacherStop|127.0.0.1");
    EXPECT_FALSE(unregistered->Receive(200ms));
}

TEST_F(TcpServerTest, WhatWasSentBeforeTheStopStillArrives) {
    auto a = Peer("127.0.0.2");
    auto b = Peer("127.0.0.3");
    // A backlog the loop has not written yet, then the goodbye, then the stop.
    for (int i = 0; i < 300; ++i) hub->Server().Broadcast("T|PT_DataShow|" + std::to_string(i));
    EXPECT_EQ(hub->Server().Broadcast("T|PT_TeacherStop|127.0.0.1"), 2u);
    hub->StopTcpThread();
    for (auto* p : {a.get(), b.get()}) {
        // Up to 300 earlier texts lie ahead of the goodbye, so the peer waits for this one text
        // instead of comparing the next it receives.
        EXPECT_TRUE(p->WaitFor("T|PT_TeacherStop|127.0.0.1", testing::kDeadline))
            << p->local_address();
    }
}

TEST_F(TcpServerTest, SendToAnEmptyOrUnknownAddressSendsNothing) {
    auto a = Peer("127.0.0.2");
    EXPECT_FALSE(hub->Server().SendTo("", "T|PT_X"));
    EXPECT_TRUE(log.Contains("TCP SEND: Failed!  T|PT_X IP为空！"));
    EXPECT_FALSE(hub->Server().SendTo("127.0.0.77", "T|PT_Y"));
    // An unknown address is refused without its text being logged, unlike the empty address above,
    // which leaves a failure line.
    EXPECT_FALSE(log.Contains("T|PT_Y"));
    hub->SendToClient("", "T|PT_Z");
    hub->SendToClient("127.0.0.2", "");
    // The one connected peer must stay silent after all four calls, including the one that names
    // its address with an empty text.
    EXPECT_FALSE(a->Receive(200ms));
}

TEST_F(TcpServerTest, DisconnectsCarryTheirReasonWords) {
    auto calm = Peer("127.0.0.2");
    auto crashed = Peer("127.0.0.3");
    // An orderly close reaches the server as end of file and gives the "Safe" reason; the reset
    // further down arrives as a socket error and gives the plain one.
    calm->Close();
    EXPECT_TRUE(Called("Leave 127.0.0.2 EnetDisConnectSafe"));
    EXPECT_TRUE(Called("TabletGone 127.0.0.2"));
    EXPECT_TRUE(log.Contains("TCP正常断开  BEV_EVENT_EOF(EnetDisConnectSafe)：127.0.0.2"));
    crashed->Reset();
    EXPECT_TRUE(Called("Leave 127.0.0.3 EnetDisconnect"));
    EXPECT_TRUE(log.Contains("TCP异常断开  BEV_EVENT_ERROR(EnetDisconnect)：127.0.0.3"));
    EXPECT_TRUE(Eventually([&] { return hub->Server().ClientCount() == 0; }));
}

// Tells the class when a student leaves, from the leave handler itself.
class LeaveAnnouncingTest : public testing::ServerFixture {
    struct Announcer : testing::RecordingStudents {
        Announcer(testing::CallLog& calls, CTcpServer& server)
            : RecordingStudents(calls), server(server) {}
        void OnStudentLeave(const std::string& who, const std::string& reason) override {
            RecordingStudents::OnStudentLeave(who, reason);
            // This runs inside the server's own leave callback, so the server must not hold
            // anything there that Broadcast needs, or the loop would block on itself.
            server.Broadcast("T|PT_Left|" + who);
        }
        CTcpServer& server;
    };
    // The announcer keeps a reference to the hub's server, so the hub must exist before this is
    // called.
    std::unique_ptr<StudentHandlers> Students() override {
        return std::make_unique<Announcer>(calls, hub->Server());
    }
};

TEST_F(LeaveAnnouncingTest, TheLeaveHandlerMaySendToTheOthers) {
    auto stays = Peer("127.0.0.2");
    auto leaves = Peer("127.0.0.3");
    leaves->Reset();
    EXPECT_EQ(stays->Receive(testing::kDeadline), "T|PT_Left|127.0.0.3");
    // A heartbeat answered after the announcement shows that the loop came out of the handler and
    // still serves the others.
    ASSERT_TRUE(stays->SendText("127.0.0.2S|HeartBeat"));
    EXPECT_EQ(stays->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat");
}

// A student's question holds the loop in its handler until the test lets go.
class StalledLoopTest : public testing::ServerFixture {
  protected:
    struct Staller : testing::RecordingStudents {
        Staller(testing::CallLog& calls, std::atomic<bool>& release)
            : RecordingStudents(calls), release(release) {}
        void OnStudentQuestion(const std::string& text) override {
            // The call is recorded before the wait begins, so the test can see that the loop has
            // entered the handler while it is still held there.
            RecordingStudents::OnStudentQuestion(text);
            while (!release) std::this_thread::sleep_for(1ms);
        }
        std::atomic<bool>& release;
    };
    std::unique_ptr<StudentHandlers> Students() override {
        return std::make_unique<Staller>(calls, release);
    }
    void TearDown() override {
        // The release must come before the base teardown. An ASSERT that fails ends the test
        // before its own release, and the loop would otherwise still be spinning in the handler
        // during shutdown.
        release = true;
        ServerFixture::TearDown();
    }
    std::atomic<bool> release{false};
};

// Senders write to the sockets themselves: a loop held up in a handler holds
// up no text sent now and then. A burst is gathered for the loop to write
// out, and arrives, in order behind the others, once the loop is let go.
TEST_F(StalledLoopTest, TextsNowAndThenReachTheStudentsWhileTheLoopIsHeldUp) {
    auto a = Peer("127.0.0.2");
    auto b = Peer("127.0.0.3");
    ASSERT_TRUE(a->SendText("127.0.0.2S|PS_StudentQuestion|q"));
    // Once this call is seen the loop is stuck, so whatever arrives before the release was not
    // written by it.
    ASSERT_TRUE(Called("Question 127.0.0.2,PS_StudentQuestion|q"));
    for (int i = 0; i < 10; ++i) {
        // The gap keeps these sends apart, so that they count as texts sent now and then and not
        // as a burst.
        std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(hub->Server().SendTo("127.0.0.3", "T|PT_Only|" + std::to_string(i))) << i;
        EXPECT_EQ(b->Receive(testing::kDeadline), "T|PT_Only|" + std::to_string(i));
    }
    std::this_thread::sleep_for(2ms);
    EXPECT_EQ(hub->Server().Broadcast("T|PT_All"), 2u);
    for (auto* p : {a.get(), b.get()}) {
        EXPECT_EQ(p->Receive(testing::kDeadline), "T|PT_All") << p->local_address();
    }
    for (int i = 0; i < 10; ++i) {
        // These follow one another without a pause, and nothing is received until the release.
        // SendTo still returns true, so true means accepted and not yet written.
        ASSERT_TRUE(hub->Server().SendTo("127.0.0.3", "T|PT_Burst|" + std::to_string(i))) << i;
    }
    release = true;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b->Receive(testing::kDeadline), "T|PT_Burst|" + std::to_string(i));
    }
    ASSERT_TRUE(b->SendText("127.0.0.3S|HeartBeat"));
    EXPECT_EQ(b->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat");
}

TEST_F(TcpServerTest, GluedAndSplitFramesAreAllDelivered) {
    auto a = Peer("127.0.0.2");
    const std::string beat = *frame::EncodeTextFrame("127.0.0.2S|HeartBeat");
    // Three whole frames go out in one write, and three replies must come back.
    ASSERT_TRUE(a->SendRaw(beat + beat + beat));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat") << i;
    ASSERT_TRUE(a->SendRaw(beat.substr(0, 9)));
    // The pause lets the server read the first nine bytes alone, so it has to keep an unfinished
    // frame until the rest comes.
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(a->SendRaw(beat.substr(9)));
    EXPECT_EQ(a->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat");
    // A glued frame behind one whose text is too short for its word still goes.
    ASSERT_TRUE(a->SendRaw(*frame::EncodeTextFrame("127.0.0.2S|PS_StudentInfo") + beat));
    EXPECT_EQ(a->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat");
}

TEST_F(TcpServerTest, StrayBytesAreDroppedAndTooLongFramesClose) {
    auto a = Peer("127.0.0.2");
    // The whole read is dropped, so the next frame goes once it has been.
    ASSERT_TRUE(a->SendRaw("no frame here at all"));
    // The stray text is 20 bytes long, the number the log line must carry.
    ASSERT_TRUE(Eventually([&] { return log.Contains("丢弃无法识别的数据：20字节"); }));
    ASSERT_TRUE(a->SendText("127.0.0.2S|HeartBeat"));
    EXPECT_EQ(a->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat");

    std::string head = frame::EncodeTextFrame("x")->substr(0, 28);
    // Overwriting two bytes in a valid head makes it announce too long a frame. The server must
    // close on the head alone, as no body follows.
    head[12] = static_cast<char>(0xFF);
    head[13] = static_cast<char>(0xFF);
    ASSERT_TRUE(a->SendRaw(head));
    EXPECT_TRUE(a->WaitClosed(testing::kDeadline));
    // A close made by the server itself is reported with the same reason as a reset.
    EXPECT_TRUE(Called("Leave 127.0.0.2 EnetDisconnect"));
}

TEST_F(TcpServerTest, LargeFramesFromManyThreadsArriveWhole) {
    auto a = Peer("127.0.0.2");
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            // Each thread fills its text with its own letter, so a text that mixed two threads'
            // bytes would show a foreign letter.
            const std::string text = "T|PT_Big|" + std::string(60000, static_cast<char>('a' + t));
            for (int i = 0; i < kEach; ++i) hub->Server().SendTo("127.0.0.2", text);
        });
    }
    int counts[kThreads] = {};
    for (int i = 0; i < kThreads * kEach; ++i) {
        const auto text = a->Receive(testing::kDeadline);
        ASSERT_TRUE(text) << i;
        // The prefix "T|PT_Big|" is 9 characters, and 9 + 60000 = 60009. The search below starts
        // at 9 for the same reason.
        ASSERT_EQ(text->size(), 60009u);
        const char fill = text->back();
        ASSERT_EQ(text->find_first_not_of(fill, 9), std::string::npos);
        // The letter leads back to its thread: 'c' - 'a' = 2. Order between threads is left open;
        // only the 40 texts from each are counted.
        ++counts[fill - 'a'];
    }
    for (auto& s : senders) s.join();
    for (int c : counts) EXPECT_EQ(c, kEach);
}

TEST_F(TcpServerTest, TextsAreGbkOnTheWire) {
    auto a = Peer("127.0.0.2");
    hub->Server().SendTo("127.0.0.2", "T|PT_UserLogout|张老师|7");
    EXPECT_EQ(a->Receive(testing::kDeadline), "T|PT_UserLogout|张老师|7");
    // The ftp password set for the hub is masked in every log line.
    hub->Server().SendTo("127.0.0.2", "MT|MT_GeneralConnect|m|a|p|f|fp|u|ftp-secret|x");
    // The text is awaited first, because its absence from the log would prove nothing before the
    // send has gone through.
    a->Receive(testing::kDeadline);
    EXPECT_FALSE(log.Contains("ftp-secret"));
}

}  // namespace
}  // namespace crest::comm
