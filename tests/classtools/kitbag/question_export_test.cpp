// KB_OpenQuestionWnd as the teacher program calls it: the context is loaded
// from the start text against the platform peer before any window.

#include "common/records/msg_send_data.h"
#include "common/records/tool_messages.h"
#include "exports_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"

namespace kitbag::test {
namespace {

namespace t = crest::ui::testing;
namespace win = crest::win;

// Plays the teacher program's side: a platform peer answers the web calls, and the test's own
// thread is named as the host thread, so whatever the question windows post back can be read in
// posts.
class QuestionExport : public KitbagExportsTest {
  protected:
    void SetUp() override {
        KitbagExportsTest::SetUp();
        ASSERT_TRUE(peer.Start()) << peer.error();
        // Records each post as "command->target", so a command without a target ends in "->".
        win::SetThreadMessageHandler([this](win::Message& m) {
            if (m.id != crest::WM_MSG_SEND) return;
            if (const auto* record = m.Data<crest::MsgSendData>())
                posts.push_back(record->command + "->" + record->target_address);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be removed before the fixture goes away.
        win::SetThreadMessageHandler({});
        KitbagExportsTest::TearDown();
    }
    // Joins five fields with "$": platform address, token, the id C01, host thread id and log
    // folder. The current thread's id makes the posts land in the handler set above.
    std::string StartText(const std::string& token) {
        return peer.BaseUrl() + "/$" + token + "$C01$" + std::to_string(win::CurrentThreadId()) +
               "$" + logs.path();
    }

    crest::harness::PlatformPeerFixture peer;
    crest::harness::TempDir logs;
    std::vector<std::string> posts;
};

TEST_F(QuestionExport, ExpiredLoginIsShownAndEndsTheQuestioning) {
    std::string message;
    // Must be arranged before open_question, because that call does not return until the prompt
    // has been closed.
    WhenShown(
        "GenericPromptWnd",
        [&](crest::ui::SkinnedWindow& w) {
            message = w.FindControl("MessageText")->GetText();
            EXPECT_TRUE(t::Click(w, "comfirmBtn"));
        },
        alive);
    // The platform knows no such token: both roster calls are refused.
    for (const char* path : {"/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx",
                             "/UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx"})
        ASSERT_TRUE(peer.SetAnswer("GET", path, 200, R"({"error":"1"})"));
    // Returns 0 because the context could not be loaded; the question window is never opened.
    EXPECT_EQ(Kitbag().open_question(0, StartText("expired-token").c_str(), "[]"), 0);
    EXPECT_EQ(message, "用户登录已失效，请重新登录！");
    // The finish command still waits in this thread's queue, so it has to be pumped before posts
    // is compared.
    win::ProcessPendingMessages();
    EXPECT_EQ(posts, std::vector<std::string>{"T|PT_QuestionFinish->"});
    EXPECT_EQ(win::FindWindowByTitle("AskQuestionWnd"), 0u);
}

TEST_F(QuestionExport, RefusedStartTextsAndAnOpenWindow) {
    // Only three of the five fields are there: the thread id and log folder are missing, so the
    // text is refused.
    EXPECT_EQ(Kitbag().open_question(0, "http://p/$tk$C01", "[]"), 0);
    EXPECT_EQ(Kitbag().open_question(0, nullptr, nullptr), 0);
    // An open window of the kind answers 1 at once, without loading anything.
    win::MessageWindow ask(win::WindowSpec::Of("AskQuestionWnd", "AskQuestionWnd"),
                           [](win::Message& m) { return win::DefWindowProc(m); });
    EXPECT_EQ(Kitbag().open_question(0, StartText("tk").c_str(), "[]"), 1);
    // The peer is running and the start text is complete, so an empty request list shows that the
    // open window was noticed before any loading.
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(QuestionExport, ALoadedContextOpensTheComposingWindowUntilItCloses) {
    win::Rect placed;
    WhenShown(
        "AskQuestionWnd",
        [&](crest::ui::SkinnedWindow& w) {
            placed = w.GetRect();
            EXPECT_TRUE(w.IsTopmost());
            EXPECT_TRUE(t::Click(w, "closebtn"));
        },
        alive);
    // The call blocks while the composing window is open; the click on closebtn above is what lets
    // it return.
    EXPECT_EQ(Kitbag().open_question(0, StartText("tk").c_str(), "[]"), 1);
    // The course roster answers; the class students are not asked, and no prompt.
    EXPECT_EQ(peer.RequestsTo("/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx").size(), 1u);
    EXPECT_TRUE(peer.RequestsTo("/UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx").empty());
    // The window is centred on a 1280 by 800 screen: (1280 - 1036) / 2 = 122 and (800 - 732) / 2 =
    // 34.
    EXPECT_EQ(placed.x, (1280 - 1036) / 2);
    EXPECT_EQ(placed.y, (800 - 732) / 2);
    EXPECT_EQ(placed.width, 1036);
    win::ProcessPendingMessages();
    // Closing the window ends the questioning with the same command as a failed login does, though
    // the return value is 1 here.
    EXPECT_EQ(posts, std::vector<std::string>{"T|PT_QuestionFinish->"});
    EXPECT_EQ(win::FindWindowByTitle("AskQuestionWnd"), 0u);
}

}  // namespace
}  // namespace kitbag::test
