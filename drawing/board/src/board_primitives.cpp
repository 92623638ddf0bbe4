/*
 * Paints single shapes, marks and text boxes straight onto a canvas. The cube and the polygon
 * under way are drawn as lines with a gfx::Pen; the others become a temporary entity on the stack
 * that takes its colour and width settings and goes to PaintEntity. These entities belong to no
 * board and are gone when the call returns.
 */
#include "drawing/board/board_primitives.h"

#include <algorithm>

#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/line.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

// A stand-in entity painted once, so feedback and the result look alike.
template <class E>
void PaintAs(E& e, const ShapePen& pen, gfx::Canvas& dc) {
    e.m_bMaskPen = pen.mask ? 1 : 0;
    e.m_crColor = pen.colour;
    e.m_nWidth = pen.width;
    PaintEntity(e, dc, nullptr);
}

// The alpha of the cube's rubber band.
constexpr int kCubeFeedbackAlpha = 10;

}  // namespace

void DrawLineShape(gfx::Canvas& dc, const ShapePen& pen, Point p1, Point p2) {
    CLine line(p1, p2, nullptr);
    PaintAs(line, pen, dc);
}

void DrawEllipseShape(gfx::Canvas& dc, const ShapePen& pen, const Rect& box) {
    CCircle circle(box.TopLeft(), box.BottomRight(), nullptr);
    PaintAs(circle, pen, dc);
}

void DrawRectangle(gfx::Canvas& dc, const ShapePen& pen, const Rect& box, Size corner) {
    CRectangle rect(box.TopLeft(), box.BottomRight(), Point{corner.cx, corner.cy}, nullptr);
    PaintAs(rect, pen, dc);
}

void DrawCube(gfx::Canvas& dc, const ShapePen& pen, Point p1, Point p2) {
    // The two points may be any opposite corners: (50,40) and (10,90) become left 10, top 40,
    // right 50, bottom 90.
    const Rect n = Rect::FromPoints(p1, p2).Normalized();
    PaintCubeLines(dc, QPointF(n.left, n.top), QPointF(n.right, n.bottom),
                   gfx::Pen::Solid(std::max(1, pen.width), pen.colour, kCubeFeedbackAlpha));
}

void DrawPolygon(gfx::Canvas& dc, const ShapePen& pen, const std::vector<Point>& vertices,
                 Point origin) {
    CPolygons polygon;
    // The vertices are in drawing coordinates, so the origin comes off first: (120,30) with origin
    // (100,0) is painted at (20,30).
    for (const Point& v : vertices) polygon.m_vertices.push_back(v - origin);
    PaintAs(polygon, pen, dc);
}

void DrawPolygonPreview(gfx::Canvas& dc, const ShapePen& pen, const std::vector<Point>& vertices,
                        Point origin, Point to) {
    std::vector<QPointF> line;
    for (const Point& v : vertices) line.emplace_back(v.x - origin.x, v.y - origin.y);
    // `to` is already relative to the canvas and so, unlike the vertices, is not shifted. The line
    // is left open because more corners may follow.
    line.emplace_back(to.x, to.y);
    // Kept so that the canvas has its former pen again after the preview.
    const gfx::Pen old = dc.CurrentPen();
    dc.SetAntialias(true);
    dc.SelectPen(gfx::Pen::Solid(std::max(1, pen.width), pen.colour));
    dc.Polyline(line);
    dc.SelectPen(old);
}

void DrawMark(gfx::Canvas& dc, bool mask, int kind, Point at) {
    CCheck mark(at, kind, nullptr);
    // Only the mask flag is passed on; colour and width stay as the CCheck constructor leaves
    // them.
    mark.m_bMaskPen = mask ? 1 : 0;
    PaintEntity(mark, dc, nullptr);
}

void DrawTextBox(gfx::Canvas& dc, gfx::ColorRef colour, const LogFont& font, const Rect& box,
                 const std::string& text) {
    CText entity(box.TopLeft(), box.BottomRight(), text);
    entity.SetLogFont(font);
    entity.m_crColor = colour;
    PaintEntity(entity, dc, nullptr);
}

}  // namespace crest::ink
