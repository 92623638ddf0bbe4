// Commands of the question windows through the teacher program's message
// thread, its classroom server and student clients on 127.0.0.x.

#include <gtest/gtest.h>

#include "comm/message_ids.h"
#include "console/net_thread.h"
#include "harness/temp_dir.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_context.h"
#include "kitbag/ui_pro_interface.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "server_fixture.h"

namespace kitbag {
namespace {

namespace comm = crest::comm;
namespace win = crest::win;
using comm::testing::Eventually;
using namespace std::chrono_literals;

// Runs the whole path of a command: PostThreadMsg hands it to the net thread, the thread forwards
// it to the console window, and the window's handler passes it to the hub, which sends it to the
// student peers.
class QuestionChannel : public comm::testing::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        SetLogFolder(logs.path());
        // The main window's part: what the thread forwards goes to the students.
        console = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("MainWnd", "Aulora-question-test"), [this](win::Message& m) {
                // Only the forwarded send message is handled here; the rest gets the default
                // treatment.
                if (m.id == comm::WM_CLIENT_SEND_MSG)
                    return crest::console::OnClientSendMsg(*hub, m);
                return win::DefWindowProc(m);
            });
        net = std::make_unique<crest::console::CNetThread>(*hub, console->hwnd());
        ASSERT_TRUE(net->CreateNetThread());
        // Has to follow CreateNetThread, as the thread has no id to publish before it runs.
        TheQuestionContext().HostThreadId = net->ThreadId();
    }
    // Takes things down in reverse order. The id is cleared first so the shared context does not
    // name a finished thread, the thread goes before the window whose handle it was given, and the
    // base fixture comes last because both use its hub.
    void TearDown() override {
        TheQuestionContext().HostThreadId = 0;
        net.reset();
        console.reset();
        ServerFixture::TearDown();
    }
    // Serves the console's queue until `peer` receives a text.
    std::optional<std::string> Next(crest::peers::StudentPeer& peer) {
        // The console window belongs to the test's own thread, so its queue must be pumped between
        // the short 20 ms waits; otherwise the forwarded message would stay there and no peer
        // would receive it. The result is empty if nothing arrives before the deadline.
        std::optional<std::string> text;
        Eventually([&] {
            win::ProcessPendingMessages();
            text = peer.Receive(20ms);
            return text.has_value();
        });
        return text;
    }

    crest::harness::TempDir logs;
    std::unique_ptr<win::MessageWindow> console;
    std::unique_ptr<crest::console::CNetThread> net;
};

TEST_F(QuestionChannel, CommandsReachEveryStudentOrTheOneTarget) {
    auto a = Peer("127.0.0.2");
    auto b = Peer("127.0.0.3");
    auto c = Peer("127.0.0.4");
    const std::string start =
        R"(T|PT_QuestionStart|1|[{"Content":"","Index":1,"QueTitle":"选出正确答案"}])";
    // An empty target address means every connected student.
    CUIProInterface::PostThreadMsg(start, "");
    for (auto* peer : {a.get(), b.get(), c.get()}) EXPECT_EQ(Next(*peer), start);

    CUIProInterface::PostThreadMsg("T|PT_QuestionAnswer|ReceivedError|1", "127.0.0.3");
    EXPECT_EQ(Next(*b), "T|PT_QuestionAnswer|ReceivedError|1");
    // Pumps once more before checking for silence, so that a message wrongly meant for the other
    // two would have been sent by now.
    win::ProcessPendingMessages();
    EXPECT_FALSE(a->Receive(200ms));
    EXPECT_FALSE(c->Receive(50ms));
    EXPECT_TRUE(log.Contains("消息线程：  窗口向消息线程发送消息！"));
}

}  // namespace
}  // namespace kitbag
