#pragma once
// The strokes the rasteriser draws: a freehand stroke or a straight line,
// with its pen and its page shift, as its class paints in a refresh pass.

#include "stroke_raster.h"

namespace crest::ink {

class CEntity;
class IDrawBoard;

// Fills `out` and answers true when e paints as one rasterised stroke on a
// board (its page shift a whole number of pixels that moves its points as
// the float addition of a shift does); false for any other entity. With
// `boxCurrent` a freehand stroke's box is taken to hold its points (as right
// after a refresh's steps), so the points are not walked.
bool StrokeShapeOf(CEntity& e, const IDrawBoard* board, StrokeShape* out, bool boxCurrent = false);
// The same answer but for the points' range, found without walking them.
bool StrokeKind(const CEntity& e, const IDrawBoard* board);

}  // namespace crest::ink
