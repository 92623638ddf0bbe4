/*
 * Works out the palette's placement beside its anchor, the action behind a palette button and the
 * command line of the separate Mindaxis program. The functions keep no state beyond a constant
 * button table, so they can be called in any order.
 */
#include "kitbag/palette_logic.h"

#include <QString>

#include "kitbag/helpers.h"
#include "kitbag/tool_registry.h"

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
    return IsPointInside(cursor.x(), cursor.y(), strip.left, strip.top, strip.right, strip.bottom);
}

PaletteButton PaletteButtonFor(const std::string& control_name) {
    // The input is lower-cased before the lookup, so names in the table must be written in lower
    // case to match.
    const QString name = QString::fromStdString(control_name).toLower();
    struct Entry {
        const char* name;
        PaletteAction action;
        const char* tool;
    };
    static const Entry kButtons[] = {
        {"searchlightbtn", PaletteAction::kOpenTool, kMagnifierTool},
        {"screenshotsbtn", PaletteAction::kOpenTool, kScreenshotTool},
        {"timerwndbtn", PaletteAction::kOpenTool, kTimerTool},
        {"rulerbtn", PaletteAction::kOpenTool, kRulerTool},
        {"protractorbtn", PaletteAction::kOpenTool, kProtractorTool},
        {"mindaxisbtn", PaletteAction::kMindaxis, ""},
        {"yitiduojiebtn", PaletteAction::kMindaxisSecondMode, ""},
        {"closebtn", PaletteAction::kClose, ""},
    };
    for (const Entry& e : kButtons)
        if (name == e.name) return {e.action, e.tool};
    return {};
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
