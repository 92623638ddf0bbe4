#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "kitbag/timer_logic.h"

namespace kitbag {
namespace {

// The timer's controls as plain values.
class FakeView : public TimerView {
  public:
    void SetText(TimerControl c, const std::string& t) override { text[c] = t; }
    std::string GetText(TimerControl c) const override {
        auto it = text.find(c);
        return it == text.end() ? "" : it->second;
    }
    void SetVisible(TimerControl c, bool v) override { visible[c] = v; }
    void SetEnabled(TimerControl c, bool e) override { enabled[c] = e; }
    void SetAttribute(TimerControl c, const std::string& a, const std::string& v) override {
        attrs[{c, a}] = v;
    }
    void SetBkImage(TimerControl c, const std::string& i) override { bk[c] = i; }
    bool IsSelected(TimerControl o) const override {
        return (o == TimerControl::kStopwatchPage) == (page == 0);
    }
    Rect4 GetPos(TimerControl c) const override {
        auto it = pos.find(c);
        return it == pos.end() ? Rect4{} : it->second;
    }
    void SetFloatPos(TimerControl c, const Rect4& r) override { pos[c] = r; }
    void SelectPage(TimerControl, int index) override { page = index; }
    void StartTimer(crest::win::TimerId id, std::chrono::milliseconds) override {
        timers.insert(id);
    }
    void StopTimer(crest::win::TimerId id) override { timers.erase(id); }
    void CloseWindow(int result) override { closed = result; }
    crest::win::Size Screen() const override { return {1920, 1080}; }

    std::map<TimerControl, std::string> text, bk;
    std::map<std::pair<TimerControl, std::string>, std::string> attrs;
    std::map<TimerControl, bool> visible, enabled;
    std::map<TimerControl, Rect4> pos;
    std::set<crest::win::TimerId> timers;
    int page = 0;
    int closed = 0;
};

class TimerLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logic.OnWindowInit();
        logic.OnSelectChanged(TimerControl::kCountdownPage);
    }
    FakeView view;
    CTimerLogic logic{view};
};

TEST_F(TimerLogicTest, DigitButtonsWrapAndAStartAt0000DoesNothing) {
    logic.OnClick(TimerControl::kDigitDown1);  // 0 -> 5
    logic.OnClick(TimerControl::kDigitUp2);    // 5 -> 6
    logic.OnClick(TimerControl::kDigitDown4);  // 0 -> 9
    logic.OnClick(TimerControl::kDigitUp3);    // 0 -> 1
    EXPECT_EQ(logic.Digits(), (std::array<int, 4>{5, 6, 1, 9}));
    EXPECT_EQ(view.text[TimerControl::kDigit1], "5");
    for (int i = 0; i < 4; ++i) logic.OnClick(TimerControl::kDigitUp2);  // 6,7,8,9 -> 0
    EXPECT_EQ(logic.Digits()[1], 0);

    logic.OnClick(TimerControl::kPreset30Seconds);
    EXPECT_EQ(logic.Digits(), (std::array<int, 4>{0, 0, 3, 0}));
    for (int i = 0; i < 3; ++i) logic.OnClick(TimerControl::kDigitDown3);
    ASSERT_EQ(logic.Digits(), (std::array<int, 4>{0, 0, 0, 0}));
    view.enabled[TimerControl::kFullScreen] = false;
    logic.OnClick(TimerControl::kStart);
    EXPECT_FALSE(logic.CountdownRunning());
    EXPECT_EQ(view.timers.count(CTimerLogic::kCountdownTimer), 0u);
    EXPECT_FALSE(view.enabled[TimerControl::kFullScreen]);
}

TEST_F(TimerLogicTest, IdleCollapseMovesThePanelDownOnceAndFullScreenNeedsATimer) {
    const Rect4 centred = view.pos[TimerControl::kPanel];
    EXPECT_EQ(centred, (Rect4{681, 373, 1239, 707}));
    logic.OnClick(TimerControl::kFullScreen);
    EXPECT_FALSE(logic.FullScreen());

    logic.OnClick(TimerControl::kStart);
    for (int i = 0; i < 5; ++i) logic.OnTimer(CTimerLogic::kIdleTimer);
    EXPECT_TRUE(logic.Collapsed());
    EXPECT_EQ(view.pos[TimerControl::kPanel].top, centred.top + 90);
    EXPECT_FALSE(view.visible[TimerControl::kHeader]);
    EXPECT_EQ(view.bk[TimerControl::kPanel], "");
    // Full screen and back: the panel returns where it was and stays collapsed.
    logic.OnClick(TimerControl::kFullScreen);
    EXPECT_TRUE(logic.FullScreen());
    EXPECT_TRUE(logic.OnLButtonDown({5, 5}));
    EXPECT_FALSE(logic.FullScreen());
    logic.OnTimer(CTimerLogic::kRestoreTimer);
    EXPECT_EQ(view.pos[TimerControl::kPanel].top, centred.top + 90);
    EXPECT_TRUE(logic.Collapsed());
}

}  // namespace
}  // namespace kitbag
