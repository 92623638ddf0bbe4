/*
 * Works out the ruled lines and cells of a writing background and draws them. WritingGridStrokes
 * turns a mode and an area into a plain list of lines and frames without touching a canvas, and
 * DrawWritingGrid walks that list in order, choosing a pen for each entry. A mode outside 0 to 5
 * gives an empty list, so nothing is drawn.
 */
#include "drawing/board/writing_grid.h"

#include "drawing/board/board_colours.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

class Strokes {
  public:
    void Line(int x1, int y1, int x2, int y2, int width, bool dashed = false) {
        out.push_back({GridStroke::kLine, {x1, y1}, {x2, y2}, width, dashed});
    }
    // The second corner is stored one past the frame's last pixel, at x + w and y + h;
    // DrawWritingGrid allows for that.
    void Frame(int x, int y, int w, int h, int width) {
        out.push_back({GridStroke::kFrame, {x, y}, {x + w, y + h}, width, false});
    }
    std::vector<GridStroke> out;
};

// Cells of w x h laid from the area's top-left, cols x rows of them.
template <class F>
void ForEachCell(const QRect& area, int cols, int rows, int w, int h, F&& cell) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) cell(area.left() + c * w, area.top() + r * h, w, h);
}

}  // namespace

std::vector<GridStroke> WritingGridStrokes(int mode, const QRect& area) {
    Strokes s;
    const int left = area.left(), top = area.top(), w = area.width(), h = area.height();
    // One past the last column, unlike QRect::right(), which is left + width - 1.
    const int right = left + w;
    switch (mode) {
        case 0:
            // Starts at 1, so no line lies on the top edge. A height of 200 gives lines at 80, 160
            // and 240, the last one below the area.
            for (int i = 1; i <= h / 80 + 1; ++i)
                s.Line(left, top + 80 * i, right, top + 80 * i, 2);
            break;
        case 1:
        case 2:
            // The extra column and row cover the remainder of the division: a width of 500 gives 3
            // columns, the third running 100 pixels past the right edge.
            ForEachCell(area, w / 200 + 1, h / 200 + 1, 200, 200,
                        [&](int x, int y, int cw, int ch) {
                            s.Frame(x, y, cw, ch, mode == 1 ? 3 : 2);
                            s.Line(x + cw / 2, y, x + cw / 2, y + ch, 1, true);
                            s.Line(x, y + ch / 2, x + cw, y + ch / 2, 1, true);
                            if (mode == 2) {
                                s.Line(x, y, x + cw, y + ch, 1, true);
                                s.Line(x + cw, y, x, y + ch, 1, true);
                            }
                        });
            break;
        case 3:
        case 4: {
            const int cols = mode == 3 ? w / 160 + 1 : w / 200 + 1;
            const int rows = mode == 3 ? h / 220 + 1 : h / 260 + 1;
            ForEachCell(area, cols, rows, 200, 260, [&](int x, int y, int cw, int ch) {
                s.Frame(x, y, cw, ch, 3);
                // Rules at 20, 40 and 60 split the top of the cell into three bands, leaving a 200
                // x 200 square below them.
                for (int band = 20; band <= 60; band += 20)
                    s.Line(x, y + band, x + cw, y + band, 1);
                s.Line(x + cw / 2, y + 60, x + cw / 2, y + ch, 1, true);
                // The middle of that square, not of the cell: 260 / 2 + 30 = 160, halfway between
                // 60 and 260.
                s.Line(x, y + ch / 2 + 30, x + cw, y + ch / 2 + 30, 1, true);
                if (mode == 4) {
                    s.Line(x, y + 60, x + cw, y + ch, 1, true);
                    s.Line(x + cw, y + 60, x, y + ch, 1, true);
                }
            });
            break;
        }
        case 5:
            for (int i = 0; i < h / 100 + 1; ++i) {
                // Each group of four lines spans 90 pixels and repeats every 130, which leaves a
                // gap of 40 before the next group.
                const int y = top + 130 * i;
                s.Line(left, y, right, y, 3);
                s.Line(left, y + 30, right, y + 30, 1);
                s.Line(left, y + 60, right, y + 60, 1);
                s.Line(left, y + 90, right, y + 90, 3);
            }
            break;
        default:
            break;
    }
    // A member of a local is not moved from implicitly, so without std::move the vector would be
    // copied.
    return std::move(s.out);
}

void DrawWritingGrid(int mode, const QRect& area, gfx::Canvas& dc) {
    const gfx::Pen oldPen = dc.CurrentPen();
    const gfx::Brush oldBrush = dc.CurrentBrush();
    dc.SetAntialias(false);
    // With no brush, the frames are outlines and what lies inside them stays visible.
    dc.SelectBrush(gfx::Brush::Null());
    for (const GridStroke& g : WritingGridStrokes(mode, area)) {
        gfx::Pen pen = gfx::Pen::Solid(g.width, kWritingGridColour);
        if (g.dashed) pen.style = gfx::PenStyle::kDash;
        pen.cap = gfx::PenCap::kFlat;
        dc.SelectPen(pen);
        // QRect built from two points includes both, so the stored corner is pulled back by one:
        // (0, 0) to (200, 200) becomes a rectangle 200 wide, not 201.
        if (g.kind == GridStroke::kFrame)
            dc.Rectangle(QRect(g.from, g.to - QPoint(1, 1)));
        else
            dc.Line(g.from, g.to);
    }
    dc.SetAntialias(true);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

}  // namespace crest::ink
