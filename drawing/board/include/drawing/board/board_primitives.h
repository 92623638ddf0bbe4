#pragma once
// What the board draws while a drag goes on, before anything is added to the
// drawing: rubber-band lines and shapes, the polygon so far, a mark or a text
// box. Each draws into the given picture as the entity it stands for paints,
// so feedback and the finished entity look alike. They never touch the
// canvas: what is added to the drawing reaches the canvas by its own paint.

#include <string>
#include <vector>

#include "drawing/board/geometry.h"
#include "drawing/board/log_font.h"
#include "platform/gfx/colour.h"

namespace crest::gfx {
class Canvas;
}

namespace crest::ink {

// The pen of a shape: mask pen (ANDed with the picture) or copy pen.
struct ShapePen {
    bool mask = false;
    gfx::ColorRef colour = 0;
    int width = 1;
};

void DrawLineShape(gfx::Canvas& dc, const ShapePen& pen, Point p1, Point p2);
void DrawEllipseShape(gfx::Canvas& dc, const ShapePen& pen, const Rect& box);
// Rounded when either corner size is not 0.
void DrawRectangle(gfx::Canvas& dc, const ShapePen& pen, const Rect& box, Size corner);
// The cube of the rectangle (p1, p2) normalised, in a nearly clear pen.
void DrawCube(gfx::Canvas& dc, const ShapePen& pen, Point p1, Point p2);
// The closed polygon through `vertices` less `origin`, antialiased.
void DrawPolygon(gfx::Canvas& dc, const ShapePen& pen, const std::vector<Point>& vertices,
                 Point origin);
// The open polyline through the same vertices and on to `to`.
void DrawPolygonPreview(gfx::Canvas& dc, const ShapePen& pen, const std::vector<Point>& vertices,
                        Point origin, Point to);
// A right (0), wrong (1) or half-right (2) mark with its top-left at `at`.
void DrawMark(gfx::Canvas& dc, bool mask, int kind, Point at);
// A text box as a text entity paints it.
void DrawTextBox(gfx::Canvas& dc, gfx::ColorRef colour, const LogFont& font, const Rect& box,
                 const std::string& text);

}  // namespace crest::ink
