/*
 * Drives CTimerLogic without a window: the tests call its event handlers directly and read the
 * results from a FakeView that records what the logic sets. Time passes only when a test calls
 * OnTimer, so idle and restore steps happen exactly when asked for. OnWindowInit has to run before
 * anything else, as the fixture does, because the tests rely on the centred panel and the 05:00
 * preset it leaves.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kitbag/timer_logic.h"

namespace kitbag {
namespace {

// The timer's controls as plain values.
class FakeView : public TimerView {
  public:
    void SetText(const std::string& c, const std::string& t) override { text[c] = t; }
    std::string GetText(const std::string& c) const override {
        // A control that was never given a text reads as empty.
        auto it = text.find(c);
        return it == text.end() ? "" : it->second;
    }
    void SetVisible(const std::string& c, bool v) override { visible[c] = v; }
    void SetEnabled(const std::string& c, bool e) override { enabled[c] = e; }
    void SetAttribute(const std::string& c, const std::string& a, const std::string& v) override {
        attrs[c + "." + a] = v;
    }
    void SetBkImage(const std::string& c, const std::string& i) override { bk[c] = i; }
    // True for tab_timer1 on page 0 and for any other name on a different page, which is enough
    // for two tabs.
    bool IsSelected(const std::string& o) const override {
        return (o == "tab_timer1") == (page == 0);
    }
    Rect4 GetPos(const std::string& c) const override {
        auto it = pos.find(c);
        return it == pos.end() ? Rect4{} : it->second;
    }
    void SetFloatPos(const std::string& c, const Rect4& r) override { pos[c] = r; }
    void SelectPage(const std::string&, int index) override { page = index; }
    // The interval is ignored; only the set of running ids is kept, so a test can ask whether a
    // timer was started.
    void StartTimer(crest::win::TimerId id, std::chrono::milliseconds) override {
        timers.insert(id);
    }
    void StopTimer(crest::win::TimerId id) override { timers.erase(id); }
    void CloseWindow(int result) override { closed = result; }
    crest::win::Size Screen() const override { return {1920, 1080}; }

    std::map<std::string, std::string> text, attrs, bk;
    std::map<std::string, bool> visible, enabled;
    std::map<std::string, Rect4> pos;
    std::set<crest::win::TimerId> timers;
    int page = 0;
    int closed = 0;
};

class TimerLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logic.OnWindowInit();
        logic.OnSelectChanged("tab_timer2");
    }
    // Must stay declared before logic, which receives a reference to it during construction.
    FakeView view;
    CTimerLogic logic{view};
};

TEST_F(TimerLogicTest, DigitButtonsWrapAndAStartAt0000DoesNothing) {
    // The digits start as 0, 5, 0, 0. The tens of minutes wrap between 0 and 5, the unit digits
    // between 0 and 9.
    logic.OnClick("btn_timer2_dec1");  // 0 -> 5
    logic.OnClick("btn_timer2_add2");  // 5 -> 6
    // Control names are matched regardless of case.
    logic.OnClick("BTN_TIMER2_DEC4");  // 0 -> 9
    logic.OnClick("btn_timer2_add3");  // 0 -> 1
    EXPECT_EQ(logic.Digits(), (std::array<int, 4>{5, 6, 1, 9}));
    EXPECT_EQ(view.text["label_timer2_min1"], "5");
    for (int i = 0; i < 4; ++i) logic.OnClick("btn_timer2_add2");  // 6,7,8,9 -> 0
    EXPECT_EQ(logic.Digits()[1], 0);

    // A preset replaces all four digits; the 5, 0, 1, 9 left from the clicks does not survive.
    logic.OnClick("btn_sec_30");
    EXPECT_EQ(logic.Digits(), (std::array<int, 4>{0, 0, 3, 0}));
    for (int i = 0; i < 3; ++i) logic.OnClick("btn_timer2_dec3");
    ASSERT_EQ(logic.Digits(), (std::array<int, 4>{0, 0, 0, 0}));
    // Set by hand, so that a start which wrongly went ahead would show by enabling the button
    // again.
    view.enabled["btn_fullscreen"] = false;
    logic.OnClick("btn_start");
    EXPECT_FALSE(logic.CountdownRunning());
    EXPECT_EQ(view.timers.count(CTimerLogic::kCountdownTimer), 0u);
    EXPECT_FALSE(view.enabled["btn_fullscreen"]);
}

TEST_F(TimerLogicTest, IdleCollapseMovesThePanelDownOnceAndFullScreenNeedsATimer) {
    const Rect4 centred = view.pos["tab_main"];
    // The screen centre is 960, 540 and the panel 558 by 334, hence 960 - 279 = 681, 540 - 167 =
    // 373, and 1239 and 707 on the far sides.
    EXPECT_EQ(centred, (Rect4{681, 373, 1239, 707}));
    logic.OnClick("btn_fullscreen");
    EXPECT_FALSE(logic.FullScreen());

    logic.OnClick("btn_start");
    // Five idle ticks without input collapse the panel.
    for (int i = 0; i < 5; ++i) logic.OnTimer(CTimerLogic::kIdleTimer);
    EXPECT_TRUE(logic.Collapsed());
    // The top goes from 373 to 463.
    EXPECT_EQ(view.pos["tab_main"].top, centred.top + 90);
    EXPECT_FALSE(view.visible["tab_header"]);
    EXPECT_EQ(view.bk["tab_main"], "");
    // Full screen and back: the panel returns where it was and stays collapsed.
    logic.OnClick("btn_fullscreen");
    EXPECT_TRUE(logic.FullScreen());
    EXPECT_TRUE(logic.OnLButtonDown({5, 5}));
    EXPECT_FALSE(logic.FullScreen());
    // The restore tick after leaving full screen must not shift the panel by another 90.
    logic.OnTimer(CTimerLogic::kRestoreTimer);
    EXPECT_EQ(view.pos["tab_main"].top, centred.top + 90);
    EXPECT_TRUE(logic.Collapsed());
}

}  // namespace
}  // namespace kitbag
