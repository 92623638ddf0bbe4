#pragma once
// A rectangle by its edges: left, top, right, bottom in 32-bit integers, the
// right and bottom edges outside it. It is kept as given (not normalised), as
// the saved drawing stores it.

#include <algorithm>
#include <cstdint>

#include "common/geometry/point.h"

namespace crest::geo {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;

    static Rect FromPoints(Point a, Point b) { return {a.x, a.y, b.x, b.y}; }
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    Point TopLeft() const { return {left, top}; }
    Point BottomRight() const { return {right, bottom}; }
    bool IsEmpty() const { return right <= left || bottom <= top; }

    Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    Rect Offset(std::int32_t dx, std::int32_t dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    Rect Offset(Point d) const { return Offset(d.x, d.y); }
    // Each edge moved out by n (in for a negative n).
    Rect Inflated(std::int32_t n) const { return {left - n, top - n, right + n, bottom + n}; }

    // left <= x < right and top <= y < bottom (as the rectangle stands,
    // without normalising).
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // left < x < right and top < y < bottom: the whole border is outside.
    bool StrictlyContains(Point p) const {
        return p.x > left && p.x < right && p.y > top && p.y < bottom;
    }
};

}  // namespace crest::geo
