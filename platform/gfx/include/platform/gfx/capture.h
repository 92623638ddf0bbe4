#pragma once
// Screen and window capture.

#include <QImage>

class QWindow;

namespace crest::gfx {

// True when Qt runs on X11 (the "xcb" platform).
bool IsX11();
// The whole primary screen. Under X11 the real screen; on other platforms
// (offscreen in tests) the composed picture of this program's own windows.
// A null image when there is no screen.
QImage CaptureScreen();
// One of our own windows as it shows now; null when it has no backing store.
QImage CaptureWindow(QWindow* window);

}  // namespace crest::gfx
