/*
 * Tests the praise banner, a window that ShowPraise opens and that destroys itself, either by a
 * timer or along with its owner. Time comes from a manual clock, so the tests step to the exact
 * millisecond without sleeping. After each step the event queue has to run before the window's
 * state is checked.
 */
#include "shell/praise_wnd.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/ui/control.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"
#include "platform/win/clock.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"
#include "shell_windows_app.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;
namespace t = crest::ui::testing;
namespace win = crest::win;

class PraiseWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        // Installed before a banner is shown, so that its timer runs on this clock.
        clock = win::UseManualClock();
    }
    // The clock is process-wide, so it is taken out again for the tests that follow.
    void TearDown() override { win::SetClock(nullptr); }

    // Looks the banner up by handle on each call, since a kept pointer would dangle once the
    // window has closed itself.
    static CPraiseWnd* Find(win::Hwnd hwnd) {
        for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder())
            if (w->GetHWND() == hwnd) return dynamic_cast<CPraiseWnd*>(w);
        return nullptr;
    }

    std::shared_ptr<win::ManualClock> clock;
};

TEST_F(PraiseWindow, ClosesItselfAfterFourSecondsOfTheClock) {
    const win::Hwnd h = CPraiseWnd::ShowPraise(0, "张小明");
    ASSERT_NE(h, 0u);
    CPraiseWnd* w = Find(h);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FindControl("MessageText")->GetText(), "张小明");
    // The banner is 210 wide, so half of it is 105 and the left edge is 960 - 105 = 855: centred
    // at the top of a 1920-wide screen.
    EXPECT_EQ(w->GetRect(), (win::Rect{1920 / 2 - 105, 0, 210, 34}));
    EXPECT_TRUE(w->IsTopmost());
    EXPECT_TRUE(win::IsWindowVisible(h));

    // Clicks do nothing.
    t::ClickAt(*w, QPoint(105, 17));
    // One millisecond short of the limit the banner must still stand; the next step makes it
    // exactly 4000.
    clock->Advance(3999ms);
    t::ProcessEvents();
    EXPECT_TRUE(win::IsWindow(h));

    clock->Advance(1ms);
    t::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(Find(h), nullptr);
}

TEST_F(PraiseWindow, GoesWithItsOwner) {
    auto owner =
        std::make_unique<win::MessageWindow>(win::WindowSpec::Of("LectureWnd", "课堂讲解"),
                                             [](win::Message& m) { return win::DefWindowProc(m); });
    const win::Hwnd h = CPraiseWnd::ShowPraise(owner->hwnd(), "李华");
    ASSERT_NE(h, 0u);
    EXPECT_EQ(win::GetOwner(h), owner->hwnd());
    owner.reset();
    t::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(h));
    clock->Advance(5s);  // its timer went with it
    t::ProcessEvents();
}

}  // namespace
}  // namespace lectern
