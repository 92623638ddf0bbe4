// The plain message box: its title and text, and every way it closes
// answering OK.

#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/ui_test.h"
#include "platform/ui/message_box.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;

// Opens the message box once for each way of closing it and checks its texts and its answer.
// ShowMessageBox returns only when the box has closed, so the checks and the closing action run in
// a callback while that call is still waiting.
class MessageBoxTest : public harness::UiTest {};

TEST_F(MessageBoxTest, ShowsItsTextAndClosesWithOk) {
    struct Case {
        const char* how;
        std::function<void(MessageBoxWnd&)> close;
    } cases[] = {
        {"OK button", [](MessageBoxWnd& b) { EXPECT_TRUE(drive::Click(b, "okBtn")); }},
        {"close button", [](MessageBoxWnd& b) { EXPECT_TRUE(drive::Click(b, "closeBtn")); }},
        {"Enter", [](MessageBoxWnd& b) { drive::PressKey(b, Qt::Key_Return); }},
        {"Escape", [](MessageBoxWnd& b) { drive::PressKey(b, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        bool seen = false;
        // Registered before the box opens, since nothing after ShowMessageBox can run until the
        // box is closed.
        harness::WhenShown<MessageBoxWnd>("课堂", [&](MessageBoxWnd& box) {
            seen = true;
            EXPECT_EQ(box.Find<Control>("title")->GetText(), "课堂") << c.how;
            EXPECT_EQ(box.Find<Control>("text")->GetText(), "无法创建文件！") << c.how;
            if (std::string(c.how) == "OK button") {
                EXPECT_TRUE(
                    drive::SaveGrab(box, std::string(std::getenv("TMPDIR")) + "/message_box.png"));
            }
            c.close(box);
        });
        EXPECT_EQ(ShowMessageBox(0, "课堂", "无法创建文件！"), kMessageBoxOk) << c.how;
        // Without this, a callback that never ran would skip its checks unnoticed.
        EXPECT_TRUE(seen) << c.how;
    }
}

}  // namespace
}  // namespace crest::ui
