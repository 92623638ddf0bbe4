#pragma once
// Points, sizes and rectangles of the drawing board, with the conventions of
// the saved drawing: 32-bit integers, and rectangles that are not normalised
// and exclude their right and bottom edges.

#include <algorithm>
#include <cstdint>

namespace crest::ink {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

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
    Rect Inflated(std::int32_t n) const { return {left - n, top - n, right + n, bottom + n}; }
    // Left and top edges inside, right and bottom edges outside (as the
    // rectangle stands, without normalising).
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
};

}  // namespace crest::ink
