#pragma once
// The size of the primary screen as the suite's windows see it.

#include "platform/win/types.h"

namespace crest::win {

// 1920 x 1080 unless SetScreenSize or $CRESTHALL_SCREEN_SIZE ("WIDTHxHEIGHT",
// read on first use) said otherwise. platform/ui sets the real size at start.
Size ScreenSize();
// Sets the size; width or height of 0 or less restores the default. When
// the size changes, every top-level window of this process is posted
// kWmDisplayChange with the width in lparam's low and the height in its
// high 16 bits.
void SetScreenSize(Size size);

}  // namespace crest::win
