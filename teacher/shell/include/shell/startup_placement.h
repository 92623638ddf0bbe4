#pragma once
// Where start-up places its two windows on a screen of the given size.

#include "platform/win/types.h"

namespace lectern {

// 1440 x 900 centred in group teaching; else 1024 x 720, 20 pixels above the
// centre. Halves are truncated toward zero.
crest::win::Rect MainWindowRect(bool group_teach, int screen_width, int screen_height);

// 452 x 286, centred.
crest::win::Rect ServerSetRect(int screen_width, int screen_height);

}  // namespace lectern
