#pragma once
// The answer window opened the way the teacher opens it: the composing
// window with two questions (single choice with a text, yes/no without),
// two students, the countdown shortened to 20 ms steps.

#include <string>

#include "ask_window_support.h"
#include "kitbag/answer_wnd.h"
#include "kitbag/web_client.h"
#include "platform/registry/registry.h"
#include "platform/win/messaging.h"

namespace kitbag::test {

namespace ui = crest::ui;
namespace win = crest::win;

inline std::string AnswerFrom(const std::string& sender, const std::string& kind,
                              const std::string& id, int index, int type,
                              const std::string& answer) {
    return "\"" + sender + "\",\"PS_QuestionAnswer|" + kind + "|" + id +
           "|名|[{\"Index\":" + std::to_string(index) + ",\"QueType\":" + std::to_string(type) +
           ",\"StuAnswer\":\"" + answer + "\"}]\"";
}

inline std::string Text(ui::SkinnedWindow& w, const std::string& name) {
    return w.FindControl(name)->GetText();
}

// A Kitbag setting in milliseconds.
inline void SetSetting(const char* name, std::uint32_t ms) {
    using namespace crest::registry;
    Key key;
    ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, kSettingsKey, Access::kWrite, &key)));
    ASSERT_TRUE(Ok(key.SetDword(name, ms)));
}

class AnswerWindow : public AskWindowTest {
  protected:
    void SetUp() override {
        AskWindowTest::SetUp();
        SetSetting("AnswerCountdownStepMs", 20);
        Context().Students.Add("ST001", "李明", "127.0.0.2");
        Context().Students.Add("ST002", "王芳", "127.0.0.3");
    }
    // Opens the composing window with two questions and starts answering.
    CAnswerWnd& Start(const char* mode_option = "radio_all") {
        Open();
        EXPECT_TRUE(drive::Click(Window(), mode_option));
        EXPECT_TRUE(drive::Click(Window(), "btn_question_add"));
        ClickCard(1, "radio_yes_no");
        ClickCard(0, "btn_input");
        Cards().CardPart(0, "edit_text")->SetText("哪个是质数？");
        EXPECT_TRUE(drive::Click(Window(), "btn_answer_start"));
        CAnswerWnd* answer = Window().AnswerWindow();
        EXPECT_NE(answer, nullptr);
        EXPECT_TRUE(answer->IsVisible());
        return *answer;
    }
    static void Send(CAnswerWnd& w, const std::string& text) {
        win::PostMessage(w.GetHWND(), crest::WM_TOOL_WND_MSG, 0, 0,
                         win::MakePayload<std::string>(text));
        drive::ProcessEvents();
    }
};

}  // namespace kitbag::test
