#pragma once
// CCaptureEdit: one drawing control (class {84A2F262-...}) made through the
// component runtime and sited as a zero-size child of a window, called by
// dispatch identifier. What the control answers in its text is not read;
// a control that could not be made answers nothing and its calls do nothing.

#include <memory>
#include <string>

#include "platform/win/types.h"

namespace crest::com {
class ControlSite;
class DispatchObject;
class SitedControl;
}  // namespace crest::com

namespace deskpanel {

inline constexpr const char* kInkboardClsid = "{84A2F262-B739-4E73-B69B-A88C15635F5A}";

class CCaptureEdit {
  public:
    CCaptureEdit();
    ~CCaptureEdit();
    CCaptureEdit(const CCaptureEdit&) = delete;
    CCaptureEdit& operator=(const CCaptureEdit&) = delete;

    // Makes the control and places its window as a visible zero-size child
    // of `parent`; false (logged) when the control is not registered or
    // cannot be made.
    bool Create(crest::win::Hwnd parent);
    bool IsCreated() const { return object_ != nullptr; }
    // The control's own window (0 without one).
    crest::win::Hwnd ControlWindow() const;

    void DrawPen(int penMode);
    void CaptureImageFromPoint(int left, int top, int right, int bottom);
    void MoveImage(int left, int top, int right, int bottom);
    void SetColor(int red, int green, int blue);
    void SetLineSize(int width);
    void Clear();
    void Undo();
    void Redo();
    void SetColorAlpha(int turnOn);
    // The board window's handle; 0 without a board or a control.
    crest::win::Hwnd GetMyWnd();
    void SetEnable(int enable);
    void OpenWidthPictures(const std::string& paths, int isPpt);
    void OpenHandwriting(const std::string& path);
    // The owner of the board windows the control opens.
    void SetParentHwnd(crest::win::Hwnd parent);

    // The control itself, for calls the class module does not make (tests).
    crest::com::DispatchObject* Object() const { return object_.get(); }

  private:
    std::shared_ptr<crest::com::DispatchObject> object_;
    std::shared_ptr<crest::com::ControlSite> site_;
};

}  // namespace deskpanel
