#pragma once
// The timer panel's behaviour: a stopwatch (page 0) and a count-down with
// presets (page 1), the buttons that hide after 5 idle seconds, the
// full-screen display and the panel's drag, on a TimerView.

#include <QPoint>
#include <array>
#include <string>

#include "kitbag/geometry.h"
#include "kitbag/timer_view.h"

namespace kitbag {

class CTimerLogic {
  public:
    static constexpr crest::win::TimerId kStopwatchTimer = 30;
    static constexpr crest::win::TimerId kCountdownTimer = 40;
    static constexpr crest::win::TimerId kIdleTimer = 50;
    static constexpr crest::win::TimerId kRestoreTimer = 60;
    static constexpr int kPanelWidth = 558;
    static constexpr int kPanelHeight = 334;
    // The count-down digits turn this colour in the last seconds.
    static constexpr const char* kWarningColour = "#FFCB4242";
    static constexpr const char* kNormalColour = "#FF000000";

    explicit CTimerLogic(TimerView& view) : view_(view) {}

    // Window events.
    void OnWindowInit();
    // A page option chosen; the other controls are no page.
    void OnSelectChanged(TimerControl option);
    void OnClick(TimerControl control);
    void OnTimer(crest::win::TimerId id);
    // True when the press was taken (a press while full screen leaves it).
    bool OnLButtonDown(QPoint pt);
    void OnMouseMove(QPoint pt);
    void OnLButtonUp(QPoint pt);
    void OnClose();

    // State, for the window and for tests.
    bool StopwatchRunning() const { return sw_running_; }
    bool StopwatchPaused() const { return sw_paused_; }
    int StopwatchMinutes() const { return sw_minutes_; }
    int StopwatchSeconds() const { return sw_seconds_; }
    bool CountdownRunning() const { return cd_running_; }
    bool CountdownPaused() const { return cd_paused_; }
    // Minutes tens, minutes ones, seconds tens, seconds ones.
    const std::array<int, 4>& Digits() const { return digits_; }
    bool Finished() const { return finished_; }
    bool Collapsed() const { return collapsed_; }
    bool FullScreen() const { return full_screen_; }
    int IdleCounter() const { return idle_; }

  private:
    bool StopwatchPage() const { return view_.IsSelected(TimerControl::kStopwatchPage); }
    bool AnyRunning() const { return sw_running_ || cd_running_; }
    void StartPressed();
    void ShowStopwatch();
    void ShowCountdown();
    void ShowDigit(int index);
    void SetDigitColour(const std::string& colour);
    void ShowStartImages();
    void ShowPauseImages();
    void ShowDigitButtons(bool show);
    void TickStopwatch();
    void TickCountdown();
    void FinishCountdown();
    void TickIdle();
    void ResetStopwatch();
    void ResetCountdown();
    void Collapse(bool collapse);
    void ToggleFullScreen();
    void RestoreAfterFullScreen();
    void StepDigit(int index, int step);
    void SetDigits(const std::array<int, 4>& digits);

    TimerView& view_;
    QPoint press_;
    Rect4 saved_rect_;
    int drag_ = 0;  // 2 while the panel is dragged
    bool sw_running_ = false, sw_paused_ = false;
    int sw_minutes_ = 0, sw_seconds_ = 0;
    bool cd_running_ = false, cd_paused_ = false;
    std::array<int, 4> digits_{0, 5, 0, 0};
    std::array<int, 4> preset_{0, 5, 0, 0};
    int idle_ = 5;
    bool full_screen_ = false;
    bool finished_ = false;
    bool collapsed_ = false;
    bool moved_ = false;
};

}  // namespace kitbag
