// The smart pen's recogniser: closed smooth curves, corners, end distances
// and the reset of the acute-angle flag between strokes.

#include <gtest/gtest.h>

#include <cmath>

#include "drawing/board/shape_recogniser.h"

namespace crest::ink {
namespace {

std::vector<Point> Segment(Point a, Point b, int steps) {
    std::vector<Point> out;
    for (int i = 0; i < steps; ++i)
        out.push_back({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
    return out;
}

// A hand-drawn-like polygon through the corners, `steps` samples per side.
std::vector<Point> Polyline(const std::vector<Point>& corners, int steps) {
    std::vector<Point> out;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        auto s = Segment(corners[i], corners[i + 1], steps);
        out.insert(out.end(), s.begin(), s.end());
    }
    out.push_back(corners.back());
    return out;
}

std::vector<Point> Circle(Point c, int r, int samples) {
    std::vector<Point> out;
    for (int i = 0; i < samples; ++i) {
        const double a = 2 * 3.14159265358979 * i / samples;
        out.push_back({c.x + static_cast<int>(std::lround(r * std::cos(a))),
                       c.y + static_cast<int>(std::lround(r * std::sin(a)))});
    }
    return out;
}

struct Recognised {
    int result;
    std::vector<Point> out;
};

Recognised Recog(CCR_ZNB& r, const std::vector<Point>& in) {
    Recognised got;
    EXPECT_EQ(r.Recognise(in, got.out), 0);
    got.result = r.GetResult();
    return got;
}

TEST(RecogniserTest, AngleAtMeasuresTheAngleAtTheMiddlePoint) {
    EXPECT_EQ(CCR_ZNB::AngleAt({0, 0}, {10, 0}, {10, 10}), 90);
    EXPECT_EQ(CCR_ZNB::AngleAt({0, 0}, {5, 0}, {10, 0}), 0);  // collinear: 0, not 180
    EXPECT_EQ(CCR_ZNB::AngleAt({0, 0}, {0, 0}, {10, 0}), 0);
    EXPECT_EQ(CCR_ZNB::AngleAt({0, 0}, {10, 0}, {0, 1}), 5);
}

TEST(RecogniserTest, StartsWithNoResultAndEmptyInputGivesNothing) {
    CCR_ZNB r;
    EXPECT_EQ(r.GetResult(), -1);
    const Recognised got = Recog(r, {});
    EXPECT_EQ(got.result, 0);
    EXPECT_TRUE(got.out.empty());
}

TEST(RecogniserTest, SinglePointIsASmoothCurveOfItself) {
    CCR_ZNB r;
    const Recognised got = Recog(r, {{7, 9}});
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.out, (std::vector<Point>{{7, 9}, {7, 9}}));
}

TEST(RecogniserTest, ShortClosedStrokeGivesItsBoundingBox) {
    CCR_ZNB r;
    const Recognised got = Recog(r, {{10, 10}, {20, 5}, {30, 12}, {25, 25}, {12, 20}, {11, 12}});
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.out, (std::vector<Point>{{10, 5}, {30, 25}}));
}

TEST(RecogniserTest, StraightOpenStrokeGivesItsEnds) {
    CCR_ZNB r;
    const Recognised got = Recog(r, Segment({0, 0}, {200, 100}, 40));
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.out, (std::vector<Point>{{0, 0}, {195, 97}}));
}

TEST(RecogniserTest, ClosedCircleIsASmoothCurve) {
    CCR_ZNB r;
    const Recognised got = Recog(r, Circle({100, 100}, 60, 72));
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.out, (std::vector<Point>{{40, 40}, {160, 160}}));
}

TEST(RecogniserTest, TriangleGivesItsCornersClosedOnTheFirstPoint) {
    CCR_ZNB r;
    const std::vector<Point> in = Polyline({{0, 200}, {100, 0}, {200, 200}, {5, 198}}, 20);
    const Recognised got = Recog(r, in);
    EXPECT_EQ(got.result, 0);
    ASSERT_EQ(got.out.size(), 4u);
    EXPECT_EQ(got.out.front(), (Point{0, 200}));
    // A corner is taken where the angle first drops below 160 degrees,
    // a few samples before the drawn corner.
    auto near = [](Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y) < 25; };
    EXPECT_TRUE(near(got.out[1], {100, 0}));
    EXPECT_TRUE(near(got.out[2], {200, 200}));
    EXPECT_EQ(got.out.back(), (Point{0, 200}));  // the end replaced by the first point
}

TEST(RecogniserTest, EndsExactlyTwentyApartCountAsClosedButStayOpen) {
    CCR_ZNB r;
    // Five samples: no angle is measured; the ends are 20 apart.
    const Recognised got = Recog(r, {{0, 0}, {10, 30}, {20, 35}, {30, 30}, {20, 0}});
    EXPECT_EQ(got.result, 1);  // the coarse pass: 20 is not above 20
    EXPECT_EQ(got.out, (std::vector<Point>{{0, 0}, {30, 35}}));

    // With result 0 the end point stays where it is (20 is not below 20).
    CCR_ZNB open;
    const std::vector<Point> in = Polyline({{0, 0}, {100, 0}, {100, 100}, {20, 0}}, 20);
    const Recognised got2 = Recog(open, in);
    EXPECT_EQ(got2.result, 0);
    EXPECT_EQ(got2.out.back(), (Point{20, 0}));
}

// Right, up `gap` samples, right again: two corners `gap` samples apart.
std::vector<Point> Step(int gap) {
    std::vector<Point> in = Segment({0, 200}, {150, 200}, 15);
    auto up = Segment({150, 200}, {150, 200 - 10 * gap}, gap);
    in.insert(in.end(), up.begin(), up.end());
    auto right = Segment({150, 200 - 10 * gap}, {300, 200 - 10 * gap}, 15);
    in.insert(in.end(), right.begin(), right.end());
    return in;
}

TEST(RecogniserTest, CornersCloserThanTheCooldownCountOnce) {
    CCR_ZNB r;
    EXPECT_EQ(Recog(r, Step(5)).out.size(), 3u);   // first, one corner, last
    EXPECT_EQ(Recog(r, Step(20)).out.size(), 4u);  // both corners
}

// A stroke's acute angle must not make the next smooth stroke fail.
TEST(RecogniserTest, EachStrokeStartsWithoutTheLastOnesAcuteAngle) {
    CCR_ZNB r;
    // A sharp open "V": acute angles in both passes, ends far apart.
    Recog(r, Polyline({{0, 0}, {50, 200}, {100, 0}}, 20));
    const Recognised circle = Recog(r, Circle({300, 300}, 50, 60));
    EXPECT_EQ(circle.result, 1);
}

}  // namespace
}  // namespace crest::ink
