#pragma once
// Points, sizes and rectangles of the drawing board, with the conventions of
// the saved drawing: 32-bit integers, and rectangles that are not normalised
// and exclude their right and bottom edges (the logic level's shared types).

#include <cstdint>

#include "common/geometry/point.h"
#include "common/geometry/rect.h"

namespace crest::ink {

using Point = crest::geo::Point;
using Rect = crest::geo::Rect;

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace crest::ink
