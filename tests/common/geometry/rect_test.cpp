#include <gtest/gtest.h>

#include "common/geometry/rect.h"

namespace crest::geo {
namespace {

// Each border of {10, 20, 30, 40} and a step either side of it: the left and
// top edges belong to the rectangle, the right and bottom ones do not, and
// StrictlyContains leaves the whole border out.
TEST(Rect, ContainsTakesLeftAndTopStrictlyContainsNoBorder) {
    const Rect r{10, 20, 30, 40};
    struct Case {
        Point p;
        bool contains;
        bool strictly;
    } const cases[] = {
        {{9, 30}, false, false},   // left of the left edge
        {{10, 30}, true, false},   // on the left edge
        {{11, 30}, true, true},    // just inside it
        {{29, 30}, true, true},    // just inside the right edge
        {{30, 30}, false, false},  // on the right edge
        {{20, 19}, false, false},  // above the top edge
        {{20, 20}, true, false},   // on the top edge
        {{20, 21}, true, true},    // just inside it
        {{20, 39}, true, true},    // just inside the bottom edge
        {{20, 40}, false, false},  // on the bottom edge
        {{10, 20}, true, false},   // the top-left corner
        {{30, 40}, false, false},  // the bottom-right corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.contains) << c.p.x << "," << c.p.y;
        EXPECT_EQ(r.StrictlyContains(c.p), c.strictly) << c.p.x << "," << c.p.y;
    }
}

TEST(Rect, AsGivenANotNormalisedRectangleContainsNothing) {
    const Rect flipped{30, 40, 10, 20};
    EXPECT_TRUE(flipped.IsEmpty());
    EXPECT_FALSE(flipped.Contains({20, 30}));
    EXPECT_EQ(flipped.Normalized(), (Rect{10, 20, 30, 40}));
    EXPECT_TRUE(flipped.Normalized().Contains({20, 30}));
    EXPECT_EQ((Rect{10, 40, 30, 20}).Normalized(), (Rect{10, 20, 30, 40}));
}

TEST(Rect, InflatedAndOffsetMoveEveryEdge) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.Inflated(5), (Rect{5, 15, 35, 45}));
    EXPECT_EQ(r.Inflated(-5), (Rect{15, 25, 25, 35}));
    // Shrunk past its middle its edges cross: empty, and kept as it stands.
    EXPECT_EQ(r.Inflated(-15), (Rect{25, 35, 15, 25}));
    EXPECT_TRUE(r.Inflated(-15).IsEmpty());
    EXPECT_FALSE(r.Inflated(-1).StrictlyContains({11, 30}));
    EXPECT_EQ(r.Offset(-10, 5), (Rect{0, 25, 20, 45}));
    EXPECT_EQ(r.Offset(Point{-10, 5}), r.Offset(-10, 5));
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(Rect::FromPoints(r.TopLeft(), r.BottomRight()), r);
}

}  // namespace
}  // namespace crest::geo
