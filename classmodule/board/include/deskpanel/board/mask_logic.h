#pragma once
// What the screen mask tells the preview window under it: the command codes
// of the UM_WND_COMMAND it posts to the window titled "PreviewWnd".

#include <chrono>

#include "platform/win/types.h"

namespace deskpanel {

inline constexpr int kMaskPressCode = 5;        // left press
inline constexpr int kMaskDoubleClickCode = 3;  // double click on a mask narrower than the screen
inline constexpr int kMaskFullDoubleClickCode = 4;  // double click on a full-width mask
inline constexpr int kMaskRightPressCode = 6;       // right press
// A left press starts this timer, whose first tick stops it again.
inline constexpr crest::win::TimerId kMaskPressTimer = 1;
inline constexpr std::chrono::milliseconds kMaskPressPeriod{2000};

// The code of a double click: 4 when the mask's right edge is the screen's.
int MaskDoubleClickCode(const crest::win::Rect& mask, int screenWidth);

}  // namespace deskpanel
