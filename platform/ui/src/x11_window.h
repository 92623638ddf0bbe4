#pragma once
// What the window layer asks of X11 directly, where Qt has no call for it.
// Every function does nothing on other platforms (offscreen in tests).

class QWidget;
class QRegion;

namespace crest::ui {

// True when the application runs on X11 (the xcb platform).
bool OnX11();
// Keeps the window off the task bar and the pager (_NET_WM_STATE). Before
// the window is mapped, so the window manager reads it as it maps it.
void MarkSkipTaskbar(QWidget* widget);
// Makes only `region` (window coordinates) of the window take the pointer;
// the rest passes to what lies below. ClearInputShape: all of it takes it.
void SetInputShape(QWidget* widget, const QRegion& region);
void ClearInputShape(QWidget* widget);

}  // namespace crest::ui
