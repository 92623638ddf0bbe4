/*
 * Clicks, timers and touch input enter through the windows and go to the logic object each window
 * holds by value. The right strip's logic answers through LowerRightView, which its window
 * implements, so control runs in both directions there; the left strip's logic needs only the
 * lecture.
 */
#pragma once
// The two strips at the bottom corners of the lecture screen
// (lectern/ClassLowerLeftWnd.xml, lectern/ClassLowerRightWnd.xml), on the
// tool-window frame with its Space filter. Their logic is
// lower_strip_logic.h.

#include <string>

#include "lecture/lower_strip_logic.h"
#include "platform/ui/ui.h"
#include "shell/tool_wnd.h"

namespace lectern {

class CClassLowerLeftWnd : public CToolWnd {
  public:
    explicit CClassLowerLeftWnd(LectureContext& lecture);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    LowerLeftLogic logic_;
};

// The view base is private, so outside code reaches the strip through Strip() and cannot drive its
// controls directly.
class CClassLowerRightWnd : public CToolWnd, private LowerRightView {
  public:
    explicit CClassLowerRightWnd(LectureContext& lecture);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    LowerRightLogic& Strip() { return logic_; }

  private:
    void InitWindow() override { logic_.Start(); }
    void OnTouch(const crest::ui::TouchEventInfo&) override { logic_.OnTouch(); }

    // LowerRightView
    crest::win::Hwnd Window() const override { return GetHWND(); }
    Rect WindowRect() const override { return GetRect(); }
    // The qualified name matters: a plain Place call would pick this override again and recurse
    // without end.
    void Place(const Rect& rect, bool topmost, bool show) override {
        CToolWnd::Place(rect, topmost, show);
    }
    void SetControlText(LowerRightControl control, const std::string& text) override;
    void SetControlVisible(LowerRightControl control, bool visible) override;
    void SetControlAttribute(LowerRightControl control, const std::string& name,
                             const std::string& value) override;
    bool OpenSwitcher(const Rect& rect) override;
    void ShowSlideList(crest::win::Hwnd list, const Rect& rect) override;

    LectureContext& lecture_;
    // Built before the control pointers below are initialised, so its constructor must not call
    // back into the view; that work belongs in Start().
    LowerRightLogic logic_;
    crest::ui::HorizontalLayout* layout_ = nullptr;
    crest::ui::Button* add_ = nullptr;
    crest::ui::Button* count_ = nullptr;
    crest::ui::Button* page_ = nullptr;
};

}  // namespace lectern
