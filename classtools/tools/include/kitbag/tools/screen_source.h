#pragma once
// Where the tools take their picture of the screen: the platform's screen
// capture, or a picture a test hands in.

#include <QImage>
#include <functional>

namespace kitbag::tools {

using ScreenSource = std::function<QImage()>;

// Replaces the source; an empty function restores the screen capture.
void SetScreenSource(ScreenSource source);
// The whole primary screen as it is now.
QImage GrabScreen();

}  // namespace kitbag::tools
