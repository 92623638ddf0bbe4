#pragma once
// What the timer's logic needs of its window: controls by name, the page
// switch, window timers and the screen size. CTimerWnd implements it on its
// skin; tests can implement it with no window.

#include <chrono>
#include <string>

#include "kitbag/geometry.h"
#include "platform/win/types.h"

namespace kitbag {

class TimerView {
  public:
    virtual ~TimerView() = default;
    virtual void SetText(const std::string& control, const std::string& text) = 0;
    virtual std::string GetText(const std::string& control) const = 0;
    virtual void SetVisible(const std::string& control, bool visible) = 0;
    virtual void SetEnabled(const std::string& control, bool enabled) = 0;
    virtual void SetAttribute(const std::string& control, const std::string& attribute,
                              const std::string& value) = 0;
    virtual void SetBkImage(const std::string& control, const std::string& image) = 0;
    virtual bool IsSelected(const std::string& option) const = 0;
    virtual Rect4 GetPos(const std::string& control) const = 0;
    virtual void SetFloatPos(const std::string& control, const Rect4& rect) = 0;
    // Shows page `index` of the tab layout `control`.
    virtual void SelectPage(const std::string& control, int index) = 0;
    virtual void StartTimer(crest::win::TimerId id, std::chrono::milliseconds period) = 0;
    virtual void StopTimer(crest::win::TimerId id) = 0;
    virtual void CloseWindow(int result) = 0;
    virtual crest::win::Size Screen() const = 0;
};

}  // namespace kitbag
