#pragma once
// Keeps the window layer told of the native window behind a window's widget
// (see platform/win/native_window.h).

#include "platform/win/types.h"

class QWidget;

namespace crest::ui {

// Registers `widget` as the one behind `hwnd`, on the widget's thread, for
// as long as the widget lives. Under xcb the layer then knows the widget's
// X11 window id whenever Qt has made one; on other platforms it knows none.
void TrackNativeWindow(QWidget& widget, win::Hwnd hwnd);

}  // namespace crest::ui
