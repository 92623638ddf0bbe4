#pragma once
// A point of 32-bit integer coordinates, as the logic level and the saved
// drawing keep it.

#include <cstdint>

namespace crest::geo {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

}  // namespace crest::geo
