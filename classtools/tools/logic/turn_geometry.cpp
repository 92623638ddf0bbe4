#include "kitbag/tools/turn_geometry.h"

#include <algorithm>
#include <cmath>

namespace kitbag::tools {
namespace {

constexpr double kPi = 3.141592654;

int RoundCut(double v) { return static_cast<int>(std::trunc(v + 0.5)); }

}  // namespace

Box SquareAround(Point p, int side) {
    const int half = side / 2;
    return {p.x - half, p.y - half, p.x - half + side, p.y - half + side};
}

Outline OutlineOf(const Box& box) {
    return {Point{box.left, box.top}, Point{box.right, box.top}, Point{box.right, box.bottom},
            Point{box.left, box.bottom}};
}

Point TurnPoint(Point p, Point centre, double degrees) {
    const double r = degrees * kPi / 180;
    const double c = std::cos(r);
    const double s = std::sin(r);
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {centre.x + RoundCut(dx * c - dy * s), centre.y + RoundCut(dy * c + dx * s)};
}

Outline TurnOutline(const Outline& outline, Point centre, double degrees) {
    Outline out;
    for (std::size_t i = 0; i < outline.size(); ++i)
        out[i] = TurnPoint(outline[i], centre, degrees);
    return out;
}

bool PointInOutline(const Outline& o, Point p) {
    int crossings = 0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const Point a = o[i];
        const Point b = o[(i + 1) % o.size()];
        if (a.y == b.y) continue;
        if (p.y < std::min(a.y, b.y) || p.y >= std::max(a.y, b.y)) continue;
        const double edgeX =
            a.x + static_cast<double>(b.x - a.x) * (p.y - a.y) / static_cast<double>(b.y - a.y);
        if (p.x < edgeX) ++crossings;
    }
    return crossings % 2 == 1;
}

double Distance(Point a, Point b) {
    const long long dx = a.x - b.x;
    const long long dy = a.y - b.y;
    return std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

double AngleAt(Point centre, Point from, Point to) {
    const double e = Distance(centre, from);
    const double h = Distance(centre, to);
    const double l = Distance(from, to);
    // On the centre the angle has no meaning (the formula would divide by 0).
    if (e == 0 || h == 0) return 0;
    // Rounded distances can put the cosine a hair outside [-1, 1].
    const double cosine = std::clamp((h * h + e * e - l * l) / (2 * e * h), -1.0, 1.0);
    return std::acos(cosine) * 180 / kPi;
}

double RotationStep(Point centre, Point previous, Point cursor) {
    const double step = AngleAt(centre, previous, cursor);
    const long long side = static_cast<long long>(centre.x - cursor.x) * (previous.y - cursor.y) -
                           static_cast<long long>(centre.y - cursor.y) * (previous.x - cursor.x);
    return side < 0 ? -step : step;
}

}  // namespace kitbag::tools
