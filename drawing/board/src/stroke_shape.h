#pragma once
// The strokes the rasteriser draws: a freehand stroke or a straight line,
// with its pen and its page shift, as its class paints in a refresh pass.

#include "stroke_raster.h"

namespace crest::ink {

class CEntity;
class IDrawBoard;

// Fills `out` and answers true when e paints as one rasterised stroke on a
// board (its page shift a whole number of pixels); false for any other entity.
bool StrokeShapeOf(CEntity& e, const IDrawBoard* board, StrokeShape* out);

}  // namespace crest::ink
