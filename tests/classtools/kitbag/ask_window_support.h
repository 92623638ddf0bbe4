#pragma once
// The composing window offscreen on the test's GUI thread: the questioning
// context reset, the commands it posts recorded, prompts answered.

#include <QPoint>
#include <string>
#include <vector>

#include "common/records/msg_send_data.h"
#include "common/records/tool_messages.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "kitbag/ask_main_wnd.h"
#include "kitbag/file_utils.h"
#include "kitbag/operation_log.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "question_support.h"

namespace kitbag::test {

namespace drive = crest::harness::drive;

inline QuestionContext& Context() { return TheQuestionContext(); }
inline CAskMainWnd& Window() { return CAskMainWnd::Instance(); }
inline CQuestionListUI& Cards() { return *Window().CardList(); }

class AskWindowTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        SetLogFolder(tmp.path() + "/MyLog");
        ResetContext(Context());
        Context().HostThreadId = crest::win::CurrentThreadId();
        crest::win::SetThreadMessageHandler([this](crest::win::Message& m) {
            if (m.id != crest::WM_MSG_SEND) return;
            if (const auto* record = m.Data<crest::MsgSendData>())
                posts.push_back(record->command + "->" + record->target_address);
        });
        SetTouchKeyboardForTesting([this] { ++keyboards; });
    }
    void TearDown() override {
        Window().Destroy();
        SetTouchKeyboardForTesting({});
        crest::win::SetThreadMessageHandler({});
        UiTest::TearDown();
    }

    // Creates and shows the window as the export does (no modal loop: the
    // test pumps).
    CAskMainWnd& Open() {
        crest::ui::WindowOptions options;
        options.rect = {0, 0, 1036, 732};
        options.topmost = true;
        options.visible = true;
        EXPECT_NE(Window().Create(0, "AskQuestionWnd", options), 0u);
        return Window();
    }

    // The middle of a part of card `i` (laid out first).
    static QPoint Middle(int i, const std::string& name) {
        Window().Render();
        crest::ui::Control* c = Cards().CardPart(i, name);
        EXPECT_NE(c, nullptr) << name;
        return c ? c->GetPos().center() : QPoint();
    }
    static void ClickCard(int i, const std::string& name) {
        drive::ClickAt(Window(), Middle(i, name));
    }

    // Runs `click` and answers the prompt it opens (then or by a post it
    // makes) with `button`; the prompt's message, "" when none came.
    std::string ClickAnsweringPrompt(const std::function<void()>& click,
                                     const std::string& button = "comfirmBtn") {
        std::string message;
        crest::harness::WhenShown<crest::ui::SkinnedWindow>(
            "GenericPromptWnd", [&message, button](crest::ui::SkinnedWindow& w) {
                message = w.FindControl("MessageText")->GetText();
                EXPECT_TRUE(drive::Click(w, button));
            });
        click();
        // A prompt may come from a posted report, after the click returned.
        crest::harness::WaitUntilUi([&message] { return !message.empty(); });
        return message;
    }

    static void Post(const std::string& text) {
        crest::win::PostMessage(Window().GetHWND(), crest::WM_TOOL_WND_MSG, 0, 0,
                                crest::win::MakePayload<std::string>(text));
        drive::ProcessEvents();
    }

    // The commands posted so far that start with `prefix`.
    std::vector<std::string> Posted(const std::string& prefix) {
        crest::win::ProcessPendingMessages();
        std::vector<std::string> found;
        for (const auto& p : posts)
            if (p.rfind(prefix, 0) == 0) found.push_back(p);
        return found;
    }

    crest::harness::TempDir tmp;
    std::vector<std::string> posts;
    int keyboards = 0;
};

}  // namespace kitbag::test
