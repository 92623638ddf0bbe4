#pragma once
// What the timer's logic needs of its window: its controls (TimerControl), the page
// switch, window timers and the screen size. CTimerWnd implements it on its
// skin; tests can implement it with no window.

#include <chrono>
#include <string>

#include "kitbag/geometry.h"
#include "kitbag/timer_control.h"
#include "platform/win/types.h"

namespace kitbag {

class TimerView {
  public:
    virtual ~TimerView() = default;
    virtual void SetText(TimerControl control, const std::string& text) = 0;
    virtual std::string GetText(TimerControl control) const = 0;
    virtual void SetVisible(TimerControl control, bool visible) = 0;
    virtual void SetEnabled(TimerControl control, bool enabled) = 0;
    virtual void SetAttribute(TimerControl control, const std::string& attribute,
                              const std::string& value) = 0;
    virtual void SetBkImage(TimerControl control, const std::string& image) = 0;
    virtual bool IsSelected(TimerControl option) const = 0;
    virtual Rect4 GetPos(TimerControl control) const = 0;
    virtual void SetFloatPos(TimerControl control, const Rect4& rect) = 0;
    // Shows page `index` of the tab layout `control`.
    virtual void SelectPage(TimerControl control, int index) = 0;
    virtual void StartTimer(crest::win::TimerId id, std::chrono::milliseconds period) = 0;
    virtual void StopTimer(crest::win::TimerId id) = 0;
    virtual void CloseWindow(int result) = 0;
    virtual crest::win::Size Screen() const = 0;
};

}  // namespace kitbag
