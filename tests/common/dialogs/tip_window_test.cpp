// The self-closing tip: its width by the kinds of characters, its place, its
// end on the window layer's clock, and a tip asked for on a worker.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/dialogs/generic_tip_wnd.h"
#include "common/dialogs/tip_window.h"
#include "dialogs_app.h"
#include "platform/ui/controls.h"
#include "platform/ui/test_driver.h"
#include "platform/win/clock.h"
#include "platform/win/window.h"

namespace crest::dialogs {
namespace {

using namespace std::chrono_literals;
namespace t = crest::ui::testing;

// Seven wide characters give 7 * 17 + 110 = 229, and twelve narrow ones count as four, giving 178.
// The division by three drops the remainder, so two narrow characters add nothing. Placing centres
// the tip: (1920 - 229) / 2 is 845 after rounding down, and a tip wider than the screen starts at
// 0 instead of at a negative x.
TEST(TipLayout, WideCharactersCountWholeAndThreeNarrowOnesAsOne) {
    EXPECT_EQ(TipWidth("图片保存成功！"), 7 * 17 + 110);  // 229
    EXPECT_EQ(TipWidth("Saved: a.jpg"), 4 * 17 + 110);    // 178
    EXPECT_EQ(TipWidth("ab"), 110);
    EXPECT_EQ(TipWidth("é分辨率abcd"), (5 / 3 + 3) * 17 + 110);  // é is below U+0100
    EXPECT_EQ(PlaceTip(229, 1920, 1080), (PromptPlace{845, 504}));
    EXPECT_EQ(PlaceTip(4000, 1920, 1080), (PromptPlace{0, 504}));
}

class TipWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        clock_ = win::UseManualClock();
        options_.flavour = PromptFlavour::kDorided;
        options_.log = [](const std::string&) {};
    }
    void TearDown() override {
        win::SetClock(nullptr);
        t::ProcessEvents();
    }
    std::shared_ptr<win::ManualClock> clock_;
    TipOptions options_;
};

TEST_F(TipWindow, StandsItsTimeAndClosesItself) {
    ShowTipWindow(0, "图片保存成功！", 3, 1500, options_);
    auto* tip = test::FindShown<CGenericTipWnd>("GenericTipWnd");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetRect(), (win::Rect{845, 504, 229, 72}));
    EXPECT_TRUE(tip->IsTopmost());
    EXPECT_EQ(tip->Find<ui::Label>("MessageText")->GetText(), "图片保存成功！");
    EXPECT_EQ(tip->FindControl("ImageLabel")->BkImage(), "Common/Prompt/图标（中）---操作成功.png");
    // Kept because the tip pointer may no longer be valid once the window has closed; the handle
    // can still be asked about.
    const win::Hwnd hwnd = tip->GetHWND();

    // One millisecond short of the 1500 the tip still stands. The clock is moved by hand, so the
    // limit is checked exactly and without real waiting.
    clock_->Advance(1499ms);
    t::ProcessEvents();
    EXPECT_TRUE(win::IsWindow(hwnd));
    clock_->Advance(1ms);
    t::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(hwnd));
}

TEST_F(TipWindow, ATipAskedForOnAWorkerIsMadeOnTheGuiThread) {
    std::thread worker([this] { ShowTipWindow(0, "Saved: a.jpg", 4, 1000, options_); });
    // Joined before any event is served: if ShowTipWindow waited for the GUI thread, this join
    // would hang.
    worker.join();
    EXPECT_EQ(test::FindShown<CGenericTipWnd>("GenericTipWnd"), nullptr);  // not yet
    t::ProcessEvents();
    auto* tip = test::FindShown<CGenericTipWnd>("GenericTipWnd");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetRect().width, 178);
    const win::Hwnd hwnd = tip->GetHWND();
    clock_->Advance(1000ms);
    t::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(hwnd));
}

}  // namespace
}  // namespace crest::dialogs
