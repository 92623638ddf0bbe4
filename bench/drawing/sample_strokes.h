#pragma once
// Strokes like a pen's samples for the drawing benchmarks: steps of 2 to 6
// pixels whose heading drifts by up to 25 degrees a sample, so each stroke
// curls across a full-HD board.

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "drawing/board/entity_list.h"
#include "drawing/board/line_ex.h"

namespace crest::ink::bench {

inline std::vector<Point> SampleStroke(std::mt19937& rng, int points) {
    std::uniform_real_distribution<double> startX(0, 1919), startY(0, 1079), turn(-0.44, 0.44),
        heading(0, 6.2832), length(2, 6);
    std::vector<Point> pts;
    pts.reserve(points);
    double x = startX(rng), y = startY(rng), h = heading(rng);
    for (int i = 0; i < points; ++i) {
        h += turn(rng);
        const double l = length(rng);
        x = std::clamp(x + l * std::cos(h), 0.0, 1919.0);
        y = std::clamp(y + l * std::sin(h), 0.0, 1079.0);
        pts.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    return pts;
}

inline std::unique_ptr<CLineEx> SampleEntity(std::mt19937& rng, int points, IDrawBoard* board) {
    auto stroke = std::make_unique<CLineEx>(SampleStroke(rng, points), board);
    stroke->m_nWidth = 3;
    stroke->m_crColor = 0x0000FF;
    return stroke;
}

inline void AddStrokes(CEntityList& list, int strokes, int points, IDrawBoard* board = nullptr,
                       unsigned seed = 7) {
    std::mt19937 rng(seed);
    for (int s = 0; s < strokes; ++s) list.AddEntity(SampleEntity(rng, points, board));
}

}  // namespace crest::ink::bench
