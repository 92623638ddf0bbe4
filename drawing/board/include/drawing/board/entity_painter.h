#pragma once
// The view of the entities: how each class paints itself in a refresh pass,
// how a tracker looks, and the mark pictures.

#include <QImage>
#include <QPointF>
#include <cstddef>

#include "drawing/board/geometry.h"

namespace crest::gfx {
class Canvas;
struct Pen;
}  // namespace crest::gfx

namespace crest::ink {

class CEntity;
class IDrawBoard;
class RectTracker;

// Paints one entity on dc as its class paints in dmRefresh (the model steps,
// tracker and rescaling, are done by the caller).
void PaintEntity(CEntity& e, gfx::Canvas& dc, const IDrawBoard* board);

// The lines of a cube in oblique projection from its front face's corners,
// antialiased, with `pen` (the hidden edges dotted).
void PaintCubeLines(gfx::Canvas& dc, QPointF front1, QPointF front2, const gfx::Pen& pen);

// The area that painting e outside page mode changes or reads, normalised;
// every such pixel lies inside. A text box reaches the right edge, as words
// too long for its width run past it.
Rect PaintedArea(CEntity& e);

// PaintedArea with what else the board's canvas asks of each entity at
// every update, found in the same visit.
struct PaintedExtent {
    Rect area;
    // A line or a freehand stroke of two points or more (the rasteriser's).
    bool stroke = false;
    // The points of a freehand stroke, 2 for a line, else 0.
    std::size_t points = 0;
    // It keeps its place on the window in page mode (a mark) instead of
    // moving with the page.
    bool fixed = false;
};
PaintedExtent ExtentOf(CEntity& e);

// The hatched border and, with the resize style, the eight handles.
void DrawTracker(const RectTracker& tracker, gfx::Canvas& dc);

// The 20 x 20 picture of a mark (0 right, 1 wrong, 2 half right, else right),
// red on white, as bitmap resources 160, 162 and 161 hold them.
const QImage& MarkBitmap(int mark);

}  // namespace crest::ink
