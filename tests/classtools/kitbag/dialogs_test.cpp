/*
 * Runs the prompt and the waiting box and checks what their callers get back. ShowPromptBox does
 * not return until it is answered, so the reaction is registered with WhenShown beforehand and
 * clicks a button from inside the call. The waiting box is looked up by its window title, both
 * when it is shown directly and when work runs behind it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kitbag/prompt_box.h"
#include "kitbag_app.h"
#include "platform/ui/test_driver.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"

namespace kitbag {
namespace {

namespace t = crest::ui::testing;

class KitbagDialogs : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
    // Callbacks given to WhenShown can hold references to locals of the test body. The shared flag
    // passed along with them is cleared here, once that body has ended.
    void TearDown() override { *alive = false; }
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

TEST_F(KitbagDialogs, PromptBoxTrueOnlyForConfirm) {
    // One-button style: the close button gives false.
    std::string message_shown;
    test::WhenShown(
        "GenericPromptWnd",
        [&](crest::ui::SkinnedWindow& w) {
            message_shown = w.FindControl("MessageText")->GetText();
            EXPECT_FALSE(w.FindControl("cancelBtn")->IsVisible());
            EXPECT_TRUE(w.IsTopmost());
            EXPECT_TRUE(t::Click(w, "closeBtn"));
        },
        alive);
    EXPECT_FALSE(ShowPromptBox(0, 4, "导出失败，请重试", "知道了", "知道了", 3));
    EXPECT_EQ(message_shown, "导出失败，请重试");

    test::WhenShown(
        "GenericPromptWnd",
        [&](crest::ui::SkinnedWindow& w) { EXPECT_TRUE(t::Click(w, "comfirmBtn")); }, alive);
    EXPECT_TRUE(ShowPromptBox(0, 2, "确定要结束提问吗？", "确定", "取消", 1));
    test::WhenShown(
        "GenericPromptWnd",
        [&](crest::ui::SkinnedWindow& w) { EXPECT_TRUE(t::Click(w, "cancelBtn")); }, alive);
    EXPECT_FALSE(ShowPromptBox(0, 2, "确定要结束提问吗？", "确定", "取消", 2));
}

TEST_F(KitbagDialogs, WaitingBoxClosedByTitleEnablesItsOwnerAgain) {
    crest::win::MessageWindow owner(
        crest::win::WindowSpec::Of("OwnerWnd", "Owner"),
        [](crest::win::Message& m) { return crest::win::DefWindowProc(m); });
    auto ticket = ShowWaitingBox("正在导出，请稍候...", owner.hwnd());
    // The box exists when the call returns, so a close right after finds it.
    const crest::win::Hwnd box = crest::win::FindWindowByTitle("GenericWaitingWnd");
    ASSERT_NE(box, 0u);
    EXPECT_FALSE(crest::win::IsWindowEnabled(owner.hwnd()));
    EXPECT_TRUE(CloseWaitingBox());
    // The close takes effect through the event queue, so up to 100 rounds of events are served,
    // stopping early when the handle is gone.
    for (int i = 0; i < 100 && crest::win::IsWindow(box); ++i) t::ProcessEvents();
    EXPECT_FALSE(crest::win::IsWindow(box));
    EXPECT_TRUE(crest::win::IsWindowEnabled(owner.hwnd()));
    // The box is already gone, so a second close finds nothing and answers false.
    EXPECT_FALSE(CloseWaitingBox());
}

TEST_F(KitbagDialogs, WorkRunsBehindTheBox) {
    std::atomic<bool> box_seen{false};
    RunWithWaitingBox("正在导出，请稍候...", 0, [&] {
        // Keeps the work busy for up to about a second (200 x 5 ms) while it looks for the box. If
        // the box appeared only after the work, the loop would run out and box_seen would stay
        // false.
        for (int i = 0; i < 200 && !box_seen; ++i) {
            box_seen = crest::win::FindWindowByTitle("GenericWaitingWnd") != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_TRUE(box_seen);
    for (int i = 0; i < 20; ++i) t::ProcessEvents();
    EXPECT_EQ(crest::win::FindWindowByTitle("GenericWaitingWnd"), 0u);
}

}  // namespace
}  // namespace kitbag
