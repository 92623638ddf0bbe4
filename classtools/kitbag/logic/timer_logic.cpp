#include "kitbag/timer_logic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kitbag {

namespace {

using std::chrono::milliseconds;

constexpr const char* kStartNormal = "image\\计时器\\开始-初始.png";
constexpr const char* kStartHot = "file='image\\计时器\\开始-经过.png'";
constexpr const char* kPauseNormal = "image\\计时器\\暂停-初始拷贝.png";
constexpr const char* kPauseHot = "file='image\\计时器\\暂停-经过.png'";
constexpr const char* kStopwatchBk = "image/计时器/背景1.png";
constexpr const char* kCountdownBk = "image/计时器/背景2.png";
constexpr const char* kFullScreenBk = "image\\计时器\\bk.png";

constexpr TimerControl kDigitLabels[4] = {TimerControl::kDigit1, TimerControl::kDigit2,
                                          TimerControl::kDigit3, TimerControl::kDigit4};
constexpr TimerControl kDigitUp[4] = {TimerControl::kDigitUp1, TimerControl::kDigitUp2,
                                      TimerControl::kDigitUp3, TimerControl::kDigitUp4};
constexpr TimerControl kDigitDown[4] = {TimerControl::kDigitDown1, TimerControl::kDigitDown2,
                                        TimerControl::kDigitDown3, TimerControl::kDigitDown4};
constexpr int kDigitLimit[4] = {6, 10, 6, 10};  // each digit wraps within 0 .. limit - 1
// The panel part that collapsing hides lies above the digits.
constexpr int kCollapseOffset = 90;

std::string Two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
std::string Pair(int a, int b) { return std::to_string(a) + std::to_string(b); }

}  // namespace

void CTimerLogic::OnWindowInit() {
    ShowCountdown();
    const crest::win::Size s = view_.Screen();
    view_.SetFloatPos(TimerControl::kPanel, {s.width / 2 - 279, s.height / 2 - 167,
                                             s.width / 2 + 279, s.height / 2 + 167});
}

void CTimerLogic::OnSelectChanged(TimerControl option) {
    const bool first = option == TimerControl::kStopwatchPage;
    const bool second = option == TimerControl::kCountdownPage;
    if (!first && !second) return;
    view_.SetEnabled(TimerControl::kFullScreen, false);
    if (first) {
        view_.SelectPage(TimerControl::kPageSwitch, 0);
        view_.SetBkImage(TimerControl::kPanel, kStopwatchBk);
        ResetCountdown();
    } else {
        view_.SelectPage(TimerControl::kPageSwitch, 1);
        view_.SetBkImage(TimerControl::kPanel, kCountdownBk);
        ResetStopwatch();
    }
}

void CTimerLogic::OnClick(TimerControl control) {
    for (int i = 0; i < 4; ++i) {
        if (control == kDigitUp[i]) return StepDigit(i, 1);
        if (control == kDigitDown[i]) return StepDigit(i, -1);
    }
    switch (control) {
        case TimerControl::kClose:
            view_.CloseWindow(1);
            break;
        case TimerControl::kFullScreen:
            ToggleFullScreen();
            break;
        case TimerControl::kReset:
            if (StopwatchPage())
                ResetStopwatch();
            else
                ResetCountdown();
            view_.SetEnabled(TimerControl::kFullScreen, false);
            break;
        case TimerControl::kStart:
            StartPressed();
            break;
        case TimerControl::kPreset30Seconds:
            SetDigits({0, 0, 3, 0});
            break;
        case TimerControl::kPreset1Minute:
            SetDigits({0, 1, 0, 0});
            break;
        case TimerControl::kPreset5Minutes:
            SetDigits({0, 5, 0, 0});
            break;
        default:
            break;
    }
}

void CTimerLogic::OnTimer(crest::win::TimerId id) {
    switch (id) {
        case kStopwatchTimer:
            TickStopwatch();
            break;
        case kCountdownTimer:
            TickCountdown();
            break;
        case kIdleTimer:
            TickIdle();
            break;
        case kRestoreTimer:
            RestoreAfterFullScreen();
            break;
        default:
            break;
    }
}

void CTimerLogic::OnClose() {
    // The running flag also covers a paused clock, whose timer is still active.
    if (sw_running_) view_.StopTimer(kStopwatchTimer);
    if (cd_running_) view_.StopTimer(kCountdownTimer);
    view_.StopTimer(kIdleTimer);
    view_.StopTimer(kRestoreTimer);
}

void CTimerLogic::StartPressed() {
    if (StopwatchPage()) {
        if (!sw_running_) {
            view_.StartTimer(kStopwatchTimer, milliseconds(1000));
            sw_running_ = true;
            sw_paused_ = false;
            ShowPauseImages();
        } else if (sw_paused_) {
            sw_paused_ = false;
            ShowPauseImages();
        } else {
            sw_paused_ = true;
            ShowStartImages();
        }
    } else {
        if (!cd_running_) {
            if (std::all_of(digits_.begin(), digits_.end(), [](int d) { return d == 0; })) return;
            for (int i = 0; i < 4; ++i)
                preset_[i] = std::atoi(view_.GetText(kDigitLabels[i]).c_str());
            digits_ = preset_;
            cd_paused_ = false;
            view_.StartTimer(kCountdownTimer, milliseconds(1000));
            cd_running_ = true;
            ShowPauseImages();
            ShowDigitButtons(false);
        } else if (cd_paused_) {
            cd_paused_ = false;
            ShowPauseImages();
        } else {
            cd_paused_ = true;
            ShowStartImages();
        }
    }
    idle_ = 5;
    view_.StartTimer(kIdleTimer, milliseconds(1000));
    view_.SetEnabled(TimerControl::kFullScreen, true);
}

void CTimerLogic::ShowStopwatch() {
    view_.SetText(TimerControl::kStopwatchMinutes, Two(sw_minutes_));
    view_.SetText(TimerControl::kStopwatchSeconds, Two(sw_seconds_));
    if (full_screen_) {
        view_.SetText(TimerControl::kFullMinutes, Two(sw_minutes_));
        view_.SetText(TimerControl::kFullSeconds, Two(sw_seconds_));
    }
}

void CTimerLogic::ShowCountdown() {
    for (int i = 0; i < 4; ++i) ShowDigit(i);
    if (full_screen_) {
        view_.SetText(TimerControl::kFullMinutes, Pair(digits_[0], digits_[1]));
        view_.SetText(TimerControl::kFullSeconds, Pair(digits_[2], digits_[3]));
    }
}

void CTimerLogic::ShowDigit(int index) {
    view_.SetText(kDigitLabels[index], std::to_string(digits_[index]));
}

void CTimerLogic::SetDigitColour(const std::string& colour) {
    for (TimerControl label :
         {TimerControl::kDigit1, TimerControl::kDigit2, TimerControl::kDigitColon,
          TimerControl::kDigit3, TimerControl::kDigit4})
        view_.SetAttribute(label, "textcolor", colour);
    // Black digits would vanish on the dark full-screen background.
    const std::string full = colour == kNormalColour ? "#FFFFFFFF" : colour;
    for (TimerControl label :
         {TimerControl::kFullMinutes, TimerControl::kFullColon, TimerControl::kFullSeconds})
        view_.SetAttribute(label, "textcolor", full);
}

void CTimerLogic::ShowStartImages() {
    view_.SetAttribute(TimerControl::kStart, "normalimage", kStartNormal);
    view_.SetAttribute(TimerControl::kStart, "hotimage", kStartHot);
}

void CTimerLogic::ShowPauseImages() {
    view_.SetAttribute(TimerControl::kStart, "normalimage", kPauseNormal);
    view_.SetAttribute(TimerControl::kStart, "hotimage", kPauseHot);
}

void CTimerLogic::ShowDigitButtons(bool show) {
    for (int i = 1; i <= 4; ++i) {
        view_.SetVisible(kDigitUp[i - 1], show);
        view_.SetVisible(kDigitDown[i - 1], show);
    }
    view_.SetVisible(TimerControl::kPresetBar, show);
}

void CTimerLogic::TickStopwatch() {
    if (!sw_paused_) {
        // Seconds carry into minutes, and 59:59 wraps round to 00:00 because there are no hours.
        if (++sw_seconds_ == 60) {
            sw_seconds_ = 0;
            if (++sw_minutes_ == 60) sw_minutes_ = 0;
        }
    }
    ShowStopwatch();
}

void CTimerLogic::TickCountdown() {
    // Tested before the second is taken off, so the tick that brings 00:11 down to 00:10 is the
    // first to show the warning colour.
    if (digits_[0] == 0 && digits_[1] == 0 && digits_[2] * 10 + digits_[3] <= 11)
        SetDigitColour(kWarningColour);
    if (cd_paused_) {
        ShowCountdown();
        return;
    }
    // Zero is tested before counting, so 00:00 stays visible for one full tick and the next one
    // finishes the run.
    if (std::all_of(digits_.begin(), digits_.end(), [](int d) { return d == 0; })) {
        FinishCountdown();
        return;
    }
    // One second off mm:ss, borrowing through the digits.
    if (digits_[3] > 0) {
        --digits_[3];
    } else {
        // A zero digit borrows from its left neighbour: 10:00 becomes 09:59. The first digit
        // cannot drop below zero, since 00:00 has returned already.
        digits_[3] = 9;
        if (digits_[2] > 0) {
            --digits_[2];
        } else {
            digits_[2] = 5;
            if (digits_[1] > 0) {
                --digits_[1];
            } else {
                digits_[1] = 9;
                --digits_[0];
            }
        }
    }
    ShowCountdown();
}

void CTimerLogic::FinishCountdown() {
    finished_ = true;
    view_.SetVisible(TimerControl::kStopBar, true);
    view_.SetVisible(TimerControl::kStartBar, false);
    if (collapsed_) Collapse(false);
    if (full_screen_) ToggleFullScreen();
    cd_running_ = false;
    view_.StopTimer(kCountdownTimer);
    view_.SetEnabled(TimerControl::kStart, false);
    ShowStartImages();
    view_.SetEnabled(TimerControl::kFullScreen, false);
    ShowCountdown();
}

void CTimerLogic::TickIdle() {
    if (!AnyRunning()) {
        view_.StopTimer(kIdleTimer);
        return;
    }
    if (idle_ > 0) --idle_;
    // Starting from 5, the fifth tick collapses the panel. idle_ then stays 0, which
    // RestoreAfterFullScreen looks for.
    if (idle_ == 0) {
        if (!finished_ && !collapsed_) Collapse(true);
        view_.StopTimer(kIdleTimer);
    }
}

void CTimerLogic::ResetStopwatch() {
    view_.SetEnabled(TimerControl::kStart, true);
    if (sw_running_) view_.StopTimer(kStopwatchTimer);
    sw_running_ = sw_paused_ = false;
    sw_minutes_ = sw_seconds_ = 0;
    ShowStopwatch();
    ShowStartImages();
}

void CTimerLogic::ResetCountdown() {
    view_.SetEnabled(TimerControl::kStart, true);
    if (cd_running_) view_.StopTimer(kCountdownTimer);
    digits_ = preset_;
    cd_running_ = cd_paused_ = false;
    ShowCountdown();
    ShowDigitButtons(true);
    ShowStartImages();
    finished_ = false;
    view_.SetVisible(TimerControl::kStopBar, false);
    view_.SetVisible(TimerControl::kStartBar, true);
    SetDigitColour(kNormalColour);
}

void CTimerLogic::Collapse(bool collapse) {
    collapsed_ = collapse;
    if (!full_screen_) saved_rect_ = view_.GetPos(TimerControl::kPanel);
    int offset = 0;
    if (collapse) {
        view_.SetBkImage(TimerControl::kPanel, "");
        for (TimerControl part :
             {TimerControl::kHeader, TimerControl::kTopBar, TimerControl::kButtonBar})
            view_.SetVisible(part, false);
        offset = kCollapseOffset;
    } else {
        view_.SetBkImage(TimerControl::kPanel, StopwatchPage() ? kStopwatchBk : kCountdownBk);
        for (TimerControl part :
             {TimerControl::kHeader, TimerControl::kTopBar, TimerControl::kButtonBar})
            view_.SetVisible(part, true);
        offset = -kCollapseOffset;
    }
    Rect4 r = saved_rect_;
    r.top += offset;
    r.bottom += offset;
    view_.SetFloatPos(TimerControl::kPanel, r);
}

void CTimerLogic::ToggleFullScreen() {
    if (!AnyRunning()) return;
    if (StopwatchPage()) {
        view_.SetText(TimerControl::kFullMinutes, Two(sw_minutes_));
        view_.SetText(TimerControl::kFullSeconds, Two(sw_seconds_));
    } else {
        view_.SetText(TimerControl::kFullMinutes, Pair(digits_[0], digits_[1]));
        view_.SetText(TimerControl::kFullSeconds, Pair(digits_[2], digits_[3]));
    }
    if (full_screen_) {
        view_.SetBkImage(TimerControl::kFrame, "");
        view_.SetVisible(TimerControl::kFullScreenPanel, false);
        view_.SetVisible(TimerControl::kPanel, true);
        view_.StartTimer(kRestoreTimer, milliseconds(10));
    } else {
        view_.SetBkImage(TimerControl::kFrame, kFullScreenBk);
        saved_rect_ = view_.GetPos(TimerControl::kPanel);
        view_.SetVisible(TimerControl::kPanel, false);
        view_.SetVisible(TimerControl::kFullScreenPanel, true);
    }
    full_screen_ = !full_screen_;
}

void CTimerLogic::RestoreAfterFullScreen() {
    view_.SetFloatPos(TimerControl::kPanel, saved_rect_);
    if (idle_ == 0) {
        if (!finished_ && !collapsed_) Collapse(true);
        idle_ = 5;
        if (AnyRunning()) view_.StartTimer(kIdleTimer, milliseconds(1000));
    }
    view_.StopTimer(kRestoreTimer);
}

void CTimerLogic::StepDigit(int index, int step) {
    const int limit = kDigitLimit[index];
    // Adding the limit keeps the value from going negative: 0 stepped down with limit 6 gives 5.
    // There is no carry into the neighbouring digit.
    digits_[index] = (digits_[index] + step + limit) % limit;
    ShowDigit(index);
}

void CTimerLogic::SetDigits(const std::array<int, 4>& digits) {
    digits_ = digits;
    // preset_ is left alone here; StartPressed reads the time back from these labels.
    for (int i = 0; i < 4; ++i) ShowDigit(i);
}

bool CTimerLogic::OnLButtonDown(QPoint pt) {
    if (full_screen_) {
        ToggleFullScreen();
        return true;
    }
    press_ = pt;
    saved_rect_ = view_.GetPos(TimerControl::kPanel);
    if (saved_rect_.Inflated(-10).StrictlyContains({pt.x(), pt.y()})) drag_ = 2;
    return false;
}

void CTimerLogic::OnMouseMove(QPoint pt) {
    if (drag_ != 2) return;
    moved_ = true;
    const int left = saved_rect_.left + (pt.x() - press_.x());
    int top = saved_rect_.top + (pt.y() - press_.y());
    const int screen_height = view_.Screen().height;
    const int reach = collapsed_ ? 70 : kPanelHeight / 2;
    top = std::clamp(top, -reach, screen_height - reach);
    view_.SetFloatPos(TimerControl::kPanel, {left, top, left + kPanelWidth, top + kPanelHeight});
}

void CTimerLogic::OnLButtonUp(QPoint pt) {
    if (collapsed_ && !moved_) {
        const Rect4 tabs = view_.GetPos(TimerControl::kPageSwitch);
        if (tabs.StrictlyContains({pt.x(), pt.y()})) {
            Collapse(false);
            idle_ = 5;
            if (AnyRunning()) view_.StartTimer(kIdleTimer, milliseconds(1000));
        }
    } else {
        idle_ = 5;
    }
    drag_ = 0;
    moved_ = false;
}

}  // namespace kitbag
