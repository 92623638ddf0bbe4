#pragma once
// A child window of a skinned window whose pixels another library draws
// (SDL, a video player): a native widget inside the parent's widget that
// is placed, shown, hidden and enabled as its window of the layer is. Its
// native id (platform/win/native_window.h) is that widget's X11 window, so
// messages go to the handle and pixels to the native id. Qt paints nothing
// into it.
//
//   NativeChildWindow surface;
//   win::Hwnd h = surface.Create(parentWindow, "VideoPlayWnd", "MFC");
//   hostControl->AttachWindow(h);             // follows the layout
//   SDL_CreateWindowFrom(win::NativeWindowId(h));

#include <QPointer>
#include <string>

#include "platform/win/types.h"
#include "platform/win/window_proc.h"

class QWidget;

namespace crest::ui {

class SkinnedWindow;

class NativeChildWindow : public win::WindowProc {
  public:
    NativeChildWindow() = default;
    // Destroys the window when it still exists.
    ~NativeChildWindow() override;
    NativeChildWindow(const NativeChildWindow&) = delete;
    NativeChildWindow& operator=(const NativeChildWindow&) = delete;

    // Makes the window, on the GUI thread: a visible child of `parent` (which
    // must have been created) with an empty rectangle and the arrow cursor.
    // A second call gives the window already made. 0 on failure.
    win::Hwnd Create(SkinnedWindow& parent, const std::string& className, const std::string& title);
    win::Hwnd GetHWND() const { return hwnd_; }
    // Destroys the window now; nothing when there is none.
    void Destroy();
    // The widget, for tests; nullptr without a window.
    QWidget* Widget() const { return widget_; }

    win::Lresult Handle(win::Message& m) override;
    void OnFinalMessage(win::Hwnd hwnd) override;

  private:
    void Place();

    win::Hwnd hwnd_ = 0;
    QPointer<QWidget> widget_;  // a child of the parent's widget; may go with it
};

}  // namespace crest::ui
