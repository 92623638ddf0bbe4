#pragma once
// The arithmetic and texts of the tool palette, apart from its window.

#include <QPoint>
#include <string>

#include "kitbag/geometry.h"
#include "platform/win/types.h"

namespace kitbag {

inline constexpr int kPaletteWidth = 500;
inline constexpr int kPaletteHeight = 320;

// The part of the caller's button window that a second click lands on: its
// rectangle with the left edge moved to 80 pixels left of the right edge.
Rect4 AnchorStrip(const Rect4& anchor);
// Where the palette opens: 460 pixels left of the cursor, its top 320 pixels
// above the anchor window's top, 500 x 320.
Rect4 PalettePlacement(QPoint cursor, const Rect4& anchor);
// True when the focus went to a click strictly inside the strip.
bool IsSecondClickOnAnchor(QPoint cursor, const Rect4& strip);

// The outside tool: "<program folder>/Mindaxis/mindaxis", and its argument
// text, "<window>  0|1  1  0" with the backdrop (first mode) or
// "<window>  1|1  1  0" with the palette itself (second mode).
std::string MindaxisProgram();
std::string MindaxisArguments(bool second_mode, crest::win::Hwnd backdrop,
                              crest::win::Hwnd palette);

}  // namespace kitbag
