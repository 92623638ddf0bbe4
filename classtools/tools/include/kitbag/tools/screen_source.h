#pragma once
// Where the tools take their picture of the screen: the process's screen
// source of platform/gfx (the screen capture, or a picture a test hands in).

#include "platform/gfx/screen_source.h"

namespace kitbag::tools {

using crest::gfx::GrabScreen;
using crest::gfx::ScreenSource;
using crest::gfx::SetScreenSource;

}  // namespace kitbag::tools
