#pragma once
// What the lecture screen's logic asks of its window: the four tool
// windows, the two skin controls it names ("ClassLayout", "EmptyTips") and
// the lecture window itself. CClassWnd implements it; the logic's tests
// implement it with plain windows.

#include <string>

#include "lecture/lecture_context.h"
#include "lecture/lecture_geometry.h"
#include "platform/win/types.h"

namespace lectern {

// The lower-right strip as the lecture screen drives it.
class LowerRightStrip {
  public:
    virtual ~LowerRightStrip() = default;
    // Width and place for the material at `path`, topmost; shown or hidden.
    virtual void UpdateLayout(const std::string& path, bool show) = 0;
    // The material count badge and the lecture window's empty hint.
    virtual void SetResourceCount(int count) = 0;
    // The text of the page label ("PageBtn").
    virtual void SetPageLabel(const std::string& text) = 0;
};

class ClassWndView {
  public:
    virtual ~ClassWndView() = default;

    // The lecture window.
    virtual crest::win::Hwnd Window() const = 0;
    virtual void ShowLecture(bool show) = 0;
    // Places it not topmost and shows it.
    virtual void PlaceLecture(const Rect& rect) = 0;
    // Closes it; its modal loop ends.
    virtual void CloseLecture() = 0;

    // Makes a tool window, hidden and topmost at `rect`, owned by `owner`
    // (0 for none); false when it could not be made.
    virtual bool CreateToolWindow(ToolWindow which, crest::win::Hwnd owner, const Rect& rect) = 0;
    // Its handle; 0 when it is not made or gone.
    virtual crest::win::Hwnd ToolWindowHandle(ToolWindow which) const = 0;
    virtual void PlaceToolWindow(ToolWindow which, const Rect& rect, bool topmost, bool show) = 0;
    virtual void ShowToolWindow(ToolWindow which, bool show) = 0;
    // Closes it now (the windows it owns go with it).
    virtual void CloseToolWindow(ToolWindow which) = 0;
    // The lower-right strip; null when it is not made or gone.
    virtual LowerRightStrip* LowerRight() = 0;

    // Each looks its control up (again) and answers whether the skin has it.
    virtual bool FindClassLayout() = 0;
    virtual bool FindEmptyTips() = 0;
    // These act on a control found before.
    virtual void SetClassLayoutColour(const std::string& colour) = 0;
    virtual void SetEmptyTipsPos(Point pos) = 0;
    virtual void ShowEmptyTips(bool show) = 0;
};

}  // namespace lectern
