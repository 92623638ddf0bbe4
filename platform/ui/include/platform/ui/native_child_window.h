#pragma once
// A child window of a skinned window whose pixels another library draws
// (SDL, a video player): a native widget inside the parent's widget that
// is placed, shown, hidden and enabled as its window of the layer is. Its
// native id (platform/win/native_window.h) is that widget's X11 window, so
// messages go to the handle and pixels to the native id. Qt paints nothing
// into it; it shows the arrow cursor.
//
//   NativeChildWindow surface;
//   win::Hwnd h = surface.Create(parentWindow, "VideoPlayWnd", "MFC");
//   hostControl->AttachWindow(h);             // follows the layout
//   SDL_CreateWindowFrom(win::NativeWindowId(h));

#include "platform/ui/widget_child_window.h"

namespace crest::ui {

class NativeChildWindow : public WidgetChildWindow {
  protected:
    QWidget* MakeWidget(QWidget* parent) override;
};

}  // namespace crest::ui
