#include "kitbag/palette_logic.h"

#include "kitbag/helpers.h"

namespace kitbag {

Rect4 AnchorStrip(const Rect4& anchor) {
    return {anchor.right - 80, anchor.top, anchor.right, anchor.bottom};
}

// The cursor sets the horizontal place and the anchor's top the vertical one: cursor x 1000 and
// anchor top 900 give left 540 and top 580.
Rect4 PalettePlacement(QPoint cursor, const Rect4& anchor) {
    const int left = cursor.x() - 460;
    const int top = anchor.top - 320;
    return {left, top, left + kPaletteWidth, top + kPaletteHeight};
}

bool IsSecondClickOnAnchor(QPoint cursor, const Rect4& strip) {
    return strip.StrictlyContains({cursor.x(), cursor.y()});
}

std::string MindaxisProgram() { return GetExeDir() + "Mindaxis/mindaxis"; }

std::string MindaxisArguments(bool second_mode, crest::win::Hwnd backdrop,
                              crest::win::Hwnd palette) {
    // Second mode hands over the palette's handle, the other mode the backdrop's: palette 42 gives
    // "42  1|1  1  0".
    if (second_mode) return std::to_string(palette) + "  1|1  1  0";
    return std::to_string(backdrop) + "  0|1  1  0";
}

}  // namespace kitbag
