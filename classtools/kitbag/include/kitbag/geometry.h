#pragma once
// Rectangles as the tools keep them: left, top, right, bottom, with right and
// bottom one past the last pixel (the logic level's shared rectangle).

#include "common/geometry/rect.h"

namespace kitbag {

using Rect4 = crest::geo::Rect;

// True when left < x < right and top < y < bottom: the border is outside.
inline bool IsPointInside(int x, int y, int left, int top, int right, int bottom) {
    return Rect4{left, top, right, bottom}.StrictlyContains({x, y});
}

}  // namespace kitbag
