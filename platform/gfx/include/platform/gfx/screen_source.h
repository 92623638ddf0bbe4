#pragma once
// Where windows that show a frozen picture of the screen (the region
// screenshot, the magnifier, the board's region capture) take it: the
// screen capture, or a picture a test hands in. One source per process.

#include <QImage>
#include <functional>

namespace crest::gfx {

using ScreenSource = std::function<QImage()>;

// Replaces the source; an empty function restores the screen capture. GUI
// thread only.
void SetScreenSource(ScreenSource source);
// The whole primary screen as it is now (CaptureScreen unless replaced).
QImage GrabScreen();

}  // namespace crest::gfx
