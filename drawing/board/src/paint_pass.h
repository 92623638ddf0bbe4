#pragma once
// A paint pass: entities painted in order onto a picture as their refresh
// paints them. Runs of strokes go to the rasteriser and, when there are
// many, are drawn band by band on several threads: each band takes every
// stroke of the run in order, so each pixel sees the same writes in the
// same order as in one pass, and the picture is the same.

#include <QImage>
#include <QRect>
#include <vector>

namespace crest::ink {

class CEntity;
class CellMask;
class IDrawBoard;

struct PassEntity {
    CEntity* entity = nullptr;
    // Where its painting reaches on the picture.
    QRect area;
    // A stroke's group boxes (GroupBoxes) when the caller keeps them.
    const std::vector<QRect>* groups = nullptr;
};

struct StrokeShape;

// A stroke's refresh's steps of the model (a rescale pending on the board
// included) and the shape to draw it by; false when it must be drawn the
// painter's way.
bool PrepareStroke(CEntity& e, IDrawBoard* board, StrokeShape* shape);
// Sets the reach of a shape StrokeShapeOf(e, board, shape, true) gave, as
// PrepareStroke does, for a stroke whose refresh's steps would change
// nothing (no rescale pending, its points as when it was last painted).
void SetStrokeReach(const CEntity& e, StrokeShape* shape);

// Paints the entities, oldest first, onto `image` with their refresh steps
// (a rescale pending on the board included). With `cells` only the pixels
// of marked cells change; an entity other than a stroke is painted within
// its area, which the caller keeps inside the marked cells.
void RunPaintPass(QImage& image, const std::vector<PassEntity>& entities, IDrawBoard* board,
                  const CellMask* cells = nullptr);

}  // namespace crest::ink
