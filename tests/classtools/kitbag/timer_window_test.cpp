/*
 * Runs the timer in its real window, opened as a host would: through the exported function, then
 * by a click in the palette. RunTimer registers a script for each window before it calls the
 * export, and the test's own script runs once the timer is shown. Scripts click controls, feed
 * mouse input and advance time with Tick, then read labels, colours and positions back from the
 * controls. Because the panel collapses when idle, scripts that tick for long call Expand before
 * they use its buttons.
 */
#include "exports_fixture.h"
#include "platform/ui/controls.h"
#include "platform/win/messaging.h"

namespace kitbag::test {
namespace {

namespace t = crest::ui::testing;
namespace win = crest::win;
using crest::ui::ControlEvent;
using crest::ui::SkinnedWindow;

std::string Text(SkinnedWindow& w, const std::string& name) {
    return w.FindControl(name)->GetText();
}
// Joins the four digit labels into a text such as "05:00".
std::string Shown(SkinnedWindow& w) {
    return Text(w, "label_timer2_min1") + Text(w, "label_timer2_min2") + ":" +
           Text(w, "label_timer2_sec1") + Text(w, "label_timer2_sec2");
}
// The last digit stands in for the whole countdown display unless another label is named.
std::string Colour(SkinnedWindow& w, const std::string& name = "label_timer2_sec2") {
    return w.FindControl(name)->GetAttribute("textcolor");
}
bool Visible(SkinnedWindow& w, const std::string& name) { return w.FindControl(name)->IsVisible(); }
bool Enabled(SkinnedWindow& w, const std::string& name) { return w.FindControl(name)->IsEnabled(); }
int PanelTop(SkinnedWindow& w) { return w.FindControl("tab_main")->GetPos().top(); }
// A plain click on the digits of a collapsed panel shows its buttons again.
void Expand(SkinnedWindow& w) {
    // Makes the helper usable whether or not enough idle ticks have gone by to collapse the panel.
    if (Visible(w, "tab_header")) return;
    const QPoint digits = w.FindControl("tab_switch")->GetPos().center();
    w.InputMouse(ControlEvent::kMouseDown, digits);
    w.InputMouse(ControlEvent::kMouseUp, digits);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Visible(w, "tab_header"));
}
void Clicks(SkinnedWindow& w, const std::string& name, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(t::Click(w, name)) << name;
}

// The class module closes the timer by its title.
void CloseFromOutside() { win::PostMessage(win::FindWindowByTitle("TimerWnd"), win::kWmClose); }

// Adds the route from export to palette to timer, and checks around each script what must hold for
// every opening.
class TimerWindow : public KitbagExportsTest {
  protected:
    // Opens the palette through the export, starts the timer from it and
    // runs `script` in the timer; the script closes it.
    void RunTimer(bool by_ordinal, std::function<void(SkinnedWindow&)> script) {
        // Written by the timer's script and checked after the export has returned, so it has to
        // outlive both callbacks.
        bool palette_gone = false;
        // Both scripts are registered before the export is called, since it does not return to the
        // test until the timer is gone.
        WhenShown(
            "TimerWnd",
            [&, script](SkinnedWindow& w) {
                // Lets pending events run, so the palette has finished closing before it is looked
                // up by title.
                t::ProcessEvents();
                palette_gone = win::FindWindowByTitle("KitbagWnd") == 0;
                EXPECT_TRUE(w.IsTopmost());
                // The window covers the whole 1280 by 800 screen. What the user sees as the timer
                // is the tab_main panel inside it, and that is what moves.
                EXPECT_EQ(w.GetRect(), (win::Rect{0, 0, 1280, 800}));
                script(w);
                CloseFromOutside();  // when the script did not close it
            },
            alive);
        WhenShown(
            "KitbagWnd", [](SkinnedWindow& w) { EXPECT_TRUE(t::Click(w, "TimerWndbtn")); }, alive);
        // Opening the timer must leave the caller's buffer exactly as it was, which is compared
        // after the call.
        char text[kKitbagTextBuffer] = "caller's text";
        // The same function is reached by name or by ordinal; the tests vary this so that both
        // exports are used.
        auto* open = by_ordinal ? Kitbag().open_kitbag_by_ordinal : Kitbag().open_kitbag;
        EXPECT_EQ(open(anchor->hwnd(), text), 1);
        EXPECT_TRUE(palette_gone);
        EXPECT_STREQ(text, "caller's text");
        EXPECT_EQ(win::FindWindowByTitle("TimerWnd"), 0u);
    }
};

TEST_F(TimerWindow, CountDownFrom2100) {
    RunTimer(false, [](SkinnedWindow& w) {
        // The panel starts centred.
        EXPECT_EQ(w.FindControl("tab_main")->GetPos(), QRect(640 - 279, 400 - 167, 558, 334));
        ASSERT_TRUE(t::Click(w, "tab_timer2"));
        ASSERT_EQ(Shown(w), "05:00");
        Clicks(w, "btn_timer2_add1", 2);  // 0 -> 2
        Clicks(w, "btn_timer2_dec2", 4);  // 5 -> 1
        ASSERT_EQ(Shown(w), "21:00");
        EXPECT_FALSE(Enabled(w, "btn_fullscreen"));
        ASSERT_TRUE(t::Click(w, "btn_start"));
        EXPECT_TRUE(Enabled(w, "btn_fullscreen"));
        EXPECT_FALSE(Visible(w, "btn_timer2_add1"));
        EXPECT_FALSE(Visible(w, "container_set"));
        Tick();
        EXPECT_EQ(Shown(w), "20:59");
        // 20:59 is 1259 seconds, and 1259 - 659 = 600, which is 10:00. The next tick then has to
        // borrow through all four digits.
        Tick(659);
        EXPECT_EQ(Shown(w), "10:00");
        Tick();
        EXPECT_EQ(Shown(w), "09:59");
        EXPECT_EQ(Colour(w), "#FF000000");
    });
}

TEST_F(TimerWindow, LastSecondsTurnRedThenTheCountDownFinishes) {
    RunTimer(true, [](SkinnedWindow& w) {
        ASSERT_TRUE(t::Click(w, "tab_timer2"));
        ASSERT_TRUE(t::Click(w, "btn_sec_30"));
        // The preset gives 00:30, two steps down on the tens make 00:10 and three up on the units
        // 00:13.
        Clicks(w, "btn_timer2_dec3", 2);
        Clicks(w, "btn_timer2_add4", 3);
        ASSERT_EQ(Shown(w), "00:13");
        ASSERT_TRUE(t::Click(w, "btn_start"));
        Tick();
        EXPECT_EQ(Shown(w), "00:12");
        EXPECT_EQ(Colour(w), "#FF000000");
        Tick();
        EXPECT_EQ(Shown(w), "00:11");
        EXPECT_EQ(Colour(w), "#FF000000");
        Tick();
        EXPECT_EQ(Shown(w), "00:10");  // the first red display
        EXPECT_EQ(Colour(w), "#FFCB4242");
        // The full-screen digits change colour together with the panel's, even while full screen
        // is not shown.
        EXPECT_EQ(Colour(w, "wnd_full_sec"), "#FFCB4242");
        EXPECT_TRUE(t::SaveGrab(w, TempFile("kitbag_timer.png")));
        // Ten ticks reach 00:00, but the countdown still counts as running there.
        Tick(10);
        EXPECT_EQ(Shown(w), "00:00");
        EXPECT_TRUE(Visible(w, "container_start"));
        Tick();  // the tick after 00:00 finishes
        EXPECT_EQ(Shown(w), "00:00");
        EXPECT_TRUE(Visible(w, "container_stop"));
        EXPECT_FALSE(Visible(w, "container_start"));
        // After the finish there is nothing to start until a reset.
        EXPECT_FALSE(Enabled(w, "btn_start"));
        EXPECT_FALSE(Enabled(w, "btn_fullscreen"));
        // The panel had collapsed while idle; finishing shows it whole again.
        EXPECT_TRUE(Visible(w, "tab_header"));
        EXPECT_TRUE(t::SaveGrab(w, TempFile("kitbag_timer_finished.png")));
        ASSERT_TRUE(t::Click(w, "btn_reset"));
        // Reset returns to the time that was set, not to the initial 05:00.
        EXPECT_EQ(Shown(w), "00:13");
        EXPECT_EQ(Colour(w), "#FF000000");
        // The normal colour differs by display: white in full screen, black in the panel.
        EXPECT_EQ(Colour(w, "wnd_full_sec"), "#FFFFFFFF");
        EXPECT_TRUE(Visible(w, "container_start"));
        EXPECT_TRUE(Enabled(w, "btn_start"));
        EXPECT_TRUE(Visible(w, "btn_timer2_add1"));
        EXPECT_TRUE(t::Click(w, "btn_close"));
    });
}

TEST_F(TimerWindow, StopwatchWrapsFrom5959To0000AndPauses) {
    RunTimer(false, [](SkinnedWindow& w) {
        ASSERT_TRUE(t::Click(w, "btn_start"));
        // 3599 seconds are 59 minutes and 59 seconds, the highest value before the wrap.
        Tick(3599);
        EXPECT_EQ(Text(w, "label_timer1_min") + ":" + Text(w, "label_timer1_sec"), "59:59");
        Tick();
        EXPECT_EQ(Text(w, "label_timer1_min") + ":" + Text(w, "label_timer1_sec"), "00:00");
        // The long run has collapsed the panel, and the start button has to be visible to be
        // clicked.
        Expand(w);
        ASSERT_TRUE(t::Click(w, "btn_start"));  // pause: the tick keeps coming, the time stays
        Tick(3);
        EXPECT_EQ(Text(w, "label_timer1_sec"), "00");
        ASSERT_TRUE(t::Click(w, "btn_start"));
        // Counting goes on from the paused 00, so two ticks give 02; the three ticks during the
        // pause are not made up.
        Tick(2);
        EXPECT_EQ(Text(w, "label_timer1_sec"), "02");
        Expand(w);
        // Full screen shows the same time; any click there leaves it.
        ASSERT_TRUE(t::Click(w, "btn_fullscreen"));
        EXPECT_TRUE(Visible(w, "wnd_full"));
        EXPECT_FALSE(Visible(w, "tab_main"));
        EXPECT_EQ(Text(w, "wnd_full_sec"), "02");
        Tick();
        EXPECT_EQ(Text(w, "wnd_full_sec"), "03");
        t::ClickAt(w, QPoint(10, 10));
        EXPECT_FALSE(Visible(w, "wnd_full"));
        EXPECT_TRUE(Visible(w, "tab_main"));
    });
}

TEST_F(TimerWindow, ThePanelIsDraggedWithinItsLimits) {
    RunTimer(true, [](SkinnedWindow& w) {
        // Grabs the panel 200 right and 60 below its current corner. The position is read anew for
        // each drag, so drags can follow one another; the sideways 15 has no part in the checks.
        auto drag = [&](int dy) {
            const QRect panel = w.FindControl("tab_main")->GetPos();
            const QPoint from = panel.topLeft() + QPoint(200, 60);
            w.InputMouse(ControlEvent::kMouseDown, from);
            w.InputMouse(ControlEvent::kMouseMove, from + QPoint(15, dy));
            w.InputMouse(ControlEvent::kMouseUp, from + QPoint(15, dy));
        };
        ASSERT_TRUE(t::Click(w, "btn_start"));
        drag(-2000);
        // Half of the panel's 334 height may leave the screen at the top, and the same half at the
        // bottom, so the top stays between -167 and 633.
        EXPECT_EQ(PanelTop(w), -167);
        drag(5000);
        EXPECT_EQ(PanelTop(w), 800 - 167);
        drag(-300);
        // 633 - 300 = 333, well inside the limits, so the full distance is applied.
        ASSERT_EQ(PanelTop(w), 800 - 467);

        Tick(5);  // idle: the buttons go and the panel moves 90 down
        EXPECT_FALSE(Visible(w, "tab_header"));
        // 333 + 90 = 423.
        EXPECT_EQ(PanelTop(w), 800 - 467 + 90);
        drag(-20);  // a drag that ends on the digits does not expand it
        EXPECT_FALSE(Visible(w, "tab_header"));
        drag(-2000);
        // Collapsed, the limits are tighter: the top stays between -70 and 730.
        EXPECT_EQ(PanelTop(w), -70);
        drag(5000);
        EXPECT_EQ(PanelTop(w), 800 - 70);
        drag(-400);
        // A plain click on the digits expands it, 90 up.
        const int top = PanelTop(w);
        const QRect digits = w.FindControl("tab_switch")->GetPos();
        w.InputMouse(ControlEvent::kMouseDown, digits.center());
        w.InputMouse(ControlEvent::kMouseUp, digits.center());
        EXPECT_TRUE(Visible(w, "tab_header"));
        // The drag before left the top at 730 - 400 = 330, so expanding puts it at 240, undoing
        // the shift made by the collapse.
        EXPECT_EQ(PanelTop(w), top - 90);
        EXPECT_TRUE(t::Click(w, "btn_close"));
    });
}

}  // namespace
}  // namespace kitbag::test
