/*
 * Posts send records to a CNetThread and checks that they travel through the console window and
 * the hub to student peers on loopback addresses. A record posted to the thread comes back to the
 * window as WM_CLIENT_SEND_MSG, and the window's handler passes it to the hub once the test serves
 * its queue, so a test has to pump after posting. The last test leaves the thread's queue aside
 * and posts to a window found by its title.
 */
#include <gtest/gtest.h>

#include "comm/message_ids.h"
#include "comm/window_posts.h"
#include "console/net_thread.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "server_fixture.h"

namespace crest::console {
namespace {

using comm::MsgSendData;
using comm::testing::Eventually;
using namespace std::chrono_literals;

// The console stand-in: a window on the test thread that handles
// WM_CLIENT_SEND_MSG as the main window does.
class NetThreadTest : public comm::testing::ServerFixture {
  protected:
    // The order matters: the fixture makes the hub, the window's handler uses the hub, and the
    // thread is built with the window's handle.
    void SetUp() override {
        ServerFixture::SetUp();
        win::WindowSpec spec;
        spec.class_name = "MainWnd";
        spec.title = "Aulora-test-console";
        console = std::make_unique<win::MessageWindow>(spec, [this](win::Message& m) {
            if (m.id == comm::WM_CLIENT_SEND_MSG) {
                ++forwarded;
                return OnClientSendMsg(*hub, m);
            }
            return win::DefWindowProc(m);
        });
        ASSERT_NE(console->hwnd(), 0u);
        net = std::make_unique<CNetThread>(*hub, console->hwnd());
        ASSERT_TRUE(net->CreateNetThread());
        ASSERT_NE(net->ThreadId(), 0u);
    }
    void TearDown() override {
        // The thread goes first, while the window it was given still exists; the window goes
        // before the fixture, because its handler uses the hub.
        net.reset();
        console.reset();
        ServerFixture::TearDown();
    }
    // True means only that the message was queued, not that the record was forwarded, so callers
    // follow it with Pump.
    bool Post(std::unique_ptr<win::Payload> payload) {
        return win::PostThreadMessage(net->ThreadId(), comm::WM_MSG_SEND, 0, 0, std::move(payload))
            .ok;
    }
    // Serves the console's queue until `n` records were forwarded.
    bool Pump(int n) {
        return Eventually([&] {
            win::ProcessPendingMessages();
            return forwarded >= n;
        });
    }

    std::unique_ptr<win::MessageWindow> console;
    std::unique_ptr<CNetThread> net;
    // A running total for the whole test: after Pump(1), waiting for a second record takes
    // Pump(2).
    int forwarded = 0;
};

TEST_F(NetThreadTest, RecordWithoutAddressReachesStudentsButNotTheTablet) {
    auto student = Peer("127.0.0.2");
    auto tablet = Peer("127.0.0.9");
    owner.state.SetTabletAddress("127.0.0.9");
    ASSERT_TRUE(Post(win::MakePayload<MsgSendData>(MsgSendData{"T|PT_StartLogin|r1", ""})));
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(student->Receive(comm::testing::kDeadline), "T|PT_StartLogin|r1");
    EXPECT_TRUE(owner.state.m_bRollCalled);
    // A text sent to the tablet directly. It must be the first one the tablet receives; had the
    // record above reached the tablet too, "T|PT_StartLogin|r1" would be read here instead.
    hub->Server().SendTo("127.0.0.9", "T|MT_PCSCREEN_EXIT");
    EXPECT_EQ(tablet->Receive(comm::testing::kDeadline), "T|MT_PCSCREEN_EXIT");

    // With an address it goes to that student alone.
    auto other = Peer("127.0.0.3");
    ASSERT_TRUE(
        Post(win::MakePayload<MsgSendData>(MsgSendData{"T|PT_CompleteLogin", "127.0.0.3"})));
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(other->Receive(comm::testing::kDeadline), "T|PT_CompleteLogin");
    // A short wait, since the expected result is that nothing arrives and the whole time passes.
    EXPECT_FALSE(student->Receive(200ms));
}

TEST_F(NetThreadTest, UnforwardedRecordsQuitAndEmptyPostsDoNotStopTheThread) {
    auto student = Peer("127.0.0.2");
    ASSERT_TRUE(Post(win::MakePayload<MsgSendData>(MsgSendData{"no word here", ""})));
    ASSERT_TRUE(Post(nullptr));
    ASSERT_TRUE(win::PostThreadMessage(net->ThreadId(), win::kWmQuit).ok);
    // Posted last, so its arrival shows that the thread took the wordless record, the empty post
    // and the quit message off its queue and went on running.
    ASSERT_TRUE(Post(win::MakePayload<MsgSendData>(MsgSendData{"T|PT_QuestionStart|1", ""})));
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(student->Receive(comm::testing::kDeadline), "T|PT_QuestionStart|1");
    // Exactly one: the record without a word was never forwarded to the window.
    EXPECT_EQ(forwarded, 1);
    EXPECT_TRUE(log.Contains("消息线程：  窗口向消息线程发送消息！"));
    EXPECT_TRUE(log.Contains("消息线程 消息ID：  2069"));
}

TEST_F(NetThreadTest, CataloguePostsReachWindowsFoundByTitle) {
    std::vector<std::string> questions;
    win::WindowSpec spec;
    spec.title = "StudentQuestionWnd";
    win::MessageWindow window(spec, [&](win::Message& m) {
        if (m.id == comm::WM_TOOL_WND_MSG) {
            // The payload is checked before use, so a message without a StudentQuestionItem adds
            // nothing.
            if (auto* item = m.Data<comm::StudentQuestionItem>())
                questions.push_back(item->sQuestion);
        }
        return win::DefWindowProc(m);
    });
    comm::StudentQuestionItem item;
    item.sQuestion = "为什么？";
    EXPECT_TRUE(comm::PostToolWindowMsg("StudentQuestionWnd", item));
    // No window has this title, so the post reports failure instead of being queued.
    EXPECT_FALSE(comm::PostToolWindowMsg("NoSuchWnd", item));
    EXPECT_TRUE(Eventually([&] {
        win::ProcessPendingMessages();
        return !questions.empty();
    }));
    EXPECT_EQ(questions, std::vector<std::string>{"为什么？"});
}

}  // namespace
}  // namespace crest::console
