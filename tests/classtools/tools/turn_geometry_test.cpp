#include "kitbag/tools/turn_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kitbag::tools {
namespace {

TEST(TurnGeometry, TurningRoundsByAddingAHalfAndCuttingTowardZero) {
    struct Case {
        Point p, centre;
        double degrees;
        Point expected;
    };
    // At 45 degrees the offset (5,5) becomes (0, 7.07), so y is 12.07 + 0.5, cut to 12.
    const Case cases[] = {
        {{100, 0}, {0, 0}, 0, {100, 0}},
        {{100, 0}, {0, 0}, 90, {0, 100}},  // clockwise on the screen
        {{100, 0}, {0, 0}, 30, {87, 50}},
        // -100 + 0.5 cut toward zero is -99: the rounding is not symmetric.
        {{100, 0}, {0, 0}, -90, {0, -99}},
        {{100, 0}, {0, 0}, 180, {-99, 0}},
        {{10, 10}, {5, 5}, 45, {5, 12}},
        {{1345, 480}, {575, 480}, 90, {575, 1250}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TurnPoint(c.p, c.centre, c.degrees), c.expected)
            << c.p.x << "," << c.p.y << " by " << c.degrees;
    }
}

TEST(TurnGeometry, PointInOutlineFollowsTheTurnedEdges) {
    const Outline box = OutlineOf({0, 0, 10, 10});
    const Outline diamond = {Point{5, 0}, Point{10, 5}, Point{5, 10}, Point{0, 5}};
    // The ruler turned a quarter about its top-left corner hangs below it, to the left.
    const Outline turned = TurnOutline(OutlineOf({0, 0, 770, 120}), {0, 0}, 90);
    struct Case {
        const Outline* outline;
        Point p;
        bool inside;
    };
    // Left and top edges count as inside, right and bottom ones do not. The turned ruler covers x
    // -120 to 0 and y 0 to 770, so (300,60), inside before the turn, is now outside.
    const Case cases[] = {
        {&box, {0, 0}, true},        {&box, {9, 9}, true},        {&box, {10, 5}, false},
        {&box, {5, 10}, false},      {&box, {-1, 5}, false},      {&diamond, {5, 5}, true},
        {&diamond, {5, 1}, true},    {&diamond, {1, 1}, false},   {&diamond, {9, 9}, false},
        {&turned, {-60, 300}, true}, {&turned, {300, 60}, false}, {&turned, {-60, 780}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInOutline(*c.outline, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(TurnGeometry, RotationStepIsSignedByTheDirectionOfTheDrag) {
    const Point c{0, 0};
    EXPECT_NEAR(RotationStep(c, {100, 0}, {0, 100}), 90, 1e-6);   // clockwise
    EXPECT_NEAR(RotationStep(c, {0, 100}, {100, 0}), -90, 1e-6);  // counter-clockwise
    // Only direction matters, not distance from the centre, and a half turn comes out as +180.
    EXPECT_NEAR(RotationStep(c, {100, 0}, {-50, 0}), 180, 1e-6);
    EXPECT_NEAR(RotationStep({575, 480}, {1225, 565}, {1225, 565}), 0, 1e-6);
}

TEST(TurnGeometry, APointOnTheCentreTurnsNothing) {
    const Point c{40, 40};
    // The centre has no direction to measure, so a drag that touches it must give exactly 0; a NaN
    // would spoil any angle it is added to.
    for (const auto& [prev, cur] :
         {std::pair{c, Point{90, 40}}, std::pair{Point{90, 40}, c}, std::pair{c, c}}) {
        const double step = RotationStep(c, prev, cur);
        EXPECT_FALSE(std::isnan(step));
        EXPECT_EQ(step, 0);
    }
    EXPECT_EQ(AngleAt(c, c, {0, 0}), 0);
}

TEST(TurnGeometry, ABoxHoldsItsLeftAndTopEdgesAndStrictlyNone) {
    const Box box{10, 10, 20, 20};
    struct Case {
        Point p;
        bool contains, strictly;
    };
    const Case cases[] = {
        {{10, 15}, true, false}, {{15, 10}, true, false},  {{11, 11}, true, true},
        {{19, 19}, true, true},  {{20, 15}, false, false}, {{15, 20}, false, false},
        {{9, 15}, false, false}, {{15, 9}, false, false},  {{20, 20}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.p), c.contains) << c.p.x << "," << c.p.y;
        EXPECT_EQ(box.StrictlyContains(c.p), c.strictly) << c.p.x << "," << c.p.y;
    }
}

TEST(TurnGeometry, GrowingByANegativeShrinksTheBoxUntilItIsEmpty) {
    const Box box{10, 10, 20, 20};
    struct Case {
        int by;
        Box expected;
        bool empty;
    };
    const Case cases[] = {
        {3, {7, 7, 23, 23}, false},
        {0, {10, 10, 20, 20}, false},
        {-2, {12, 12, 18, 18}, false},
        {-4, {14, 14, 16, 16}, false},
        {-5, {15, 15, 15, 15}, true},
        {-6, {16, 16, 14, 14}, true},  // turned inside out: still empty, holds nothing
    };
    for (const Case& c : cases) {
        const Box grown = box.Inflated(c.by);
        EXPECT_EQ(grown, c.expected) << c.by;
        EXPECT_EQ(grown.IsEmpty(), c.empty) << c.by;
        EXPECT_EQ(grown.Contains({15, 15}), !c.empty) << c.by;
    }
    EXPECT_EQ(box.Offset(-10, 5), (Box{0, 15, 10, 25}));
}

}  // namespace
}  // namespace kitbag::tools
