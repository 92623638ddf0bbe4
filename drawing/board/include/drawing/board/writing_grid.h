#pragma once
// The six writing grids the board can lay over its background: ruled lines,
// square practice cells with their guides, cells with a pinyin band above
// them, and four-line pinyin bands. Geometry apart from painting, so the
// pattern of each mode can be read without pixels.

#include <QPoint>
#include <QRect>
#include <vector>

namespace crest::gfx {
class Canvas;
}

namespace crest::ink {

inline constexpr int kNoWritingGrid = -1;
inline constexpr int kWritingGridModes = 6;

struct GridStroke {
    enum Kind { kLine, kFrame };
    Kind kind = kLine;
    QPoint from;  // a line's ends; a frame's top-left
    QPoint to;    // a frame's bottom-right, excluded as a GDI rectangle's
    int width = 1;
    bool dashed = false;
};

// The strokes of grid `mode` (0 to 5) over `area`, cells from its top-left;
// none for any other mode.
std::vector<GridStroke> WritingGridStrokes(int mode, const QRect& area);

// Paints them in the grid colour (outlines only).
void DrawWritingGrid(int mode, const QRect& area, gfx::Canvas& dc);

}  // namespace crest::ink
