// Lines and strokes: direction kinds and their tracker rectangles, a stroke's
// box and its widening to 20 pixels, moves by replay.

#include <gtest/gtest.h>

#include "board_stand_in.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"

namespace crest::ink {
namespace {

// The tracker rectangle is checked twice, once as the constructor leaves it and once after a
// refresh, because a rising line changes it in between.
struct KindCase {
    Point a, b;
    int kind;
    Rect constructed;
    Rect refreshed;
};

class LineKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(LineKinds, KindAndTrackerRectangles) {
    const KindCase& c = GetParam();
    CLine line(c.a, c.b, nullptr);
    EXPECT_EQ(line.m_nKind, c.kind);
    EXPECT_EQ(line.m_tracker.m_rect, c.constructed);
    // A refresh recalculates the rectangle even without a board or a canvas.
    line.Draw(nullptr, nullptr, dmRefresh);
    EXPECT_EQ(line.m_tracker.m_rect, c.refreshed);
}

// A vertical or horizontal line is widened by 2 on both sides, so x = 10 gives 8 to 12. A falling
// line keeps the order of its ends, even reversed. For a rising line the refresh swaps left and
// right and leaves top and bottom: {0, 20, 10, 10} becomes {10, 20, 0, 10}.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LineKinds,
    ::testing::Values(
        KindCase{{10, 10}, {10, 50}, CLine::kVertical, {8, 10, 12, 50}, {8, 10, 12, 50}},
        KindCase{{10, 10}, {50, 10}, CLine::kHorizontal, {10, 8, 50, 12}, {10, 8, 50, 12}},
        KindCase{{0, 0}, {20, 30}, CLine::kFalling, {0, 0, 20, 30}, {0, 0, 20, 30}},
        KindCase{{20, 30}, {0, 0}, CLine::kFalling, {20, 30, 0, 0}, {20, 30, 0, 0}},
        KindCase{{10, 10}, {0, 20}, CLine::kRising, {10, 10, 0, 20}, {0, 10, 10, 20}},
        KindCase{{0, 20}, {10, 10}, CLine::kRising, {0, 20, 10, 10}, {10, 20, 0, 10}}));

TEST(LineTest, DefaultLineHasNoKindAndReDrawMovesBothEnds) {
    CLine line;
    EXPECT_EQ(line.m_nKind, 0);
    EXPECT_EQ(line.GetType(), 2);
    line.m_pt2 = {5, 5};
    line.ReDraw(nullptr, 3, -2);
    EXPECT_EQ(line.m_pt1, (Point{3, -2}));
    EXPECT_EQ(line.m_pt2, (Point{8, 3}));
}

// The box spans the smallest and largest coordinates, not the first and last point. The width 0 is
// widened by 10 on both sides; the height 30 already reaches 20 and stays.
TEST(StrokeTest, BoxAndWidenedTrackerRectangle) {
    CLineEx upright({{100, 0}, {100, 30}, {100, 10}}, nullptr);
    EXPECT_EQ(upright.m_pt1, (Point{100, 0}));
    EXPECT_EQ(upright.m_pt2, (Point{100, 30}));
    EXPECT_EQ(upright.m_tracker.m_rect, (Rect{90, 0, 110, 30}));
    // An odd shortfall: the left edge takes the smaller half.
    CLineEx small({{0, 0}, {5, 7}}, nullptr);
    // Width 5 lacks 15, split into 7 on the left and 8 on the right; height 7 lacks 13, split into
    // 6 above and 7 below.
    EXPECT_EQ(small.m_tracker.m_rect, (Rect{-7, -6, 13, 14}));
    EXPECT_EQ(small.m_tracker.m_nStyle, 4u);
}

// A replayed move shifts the points alone, so the box is out of date until the next refresh
// derives it from them.
TEST(StrokeTest, ReDrawMovesPointsAndTheBoxFollowsAtRefresh) {
    CLineEx stroke({{0, 0}, {40, 40}}, nullptr);
    stroke.ReDraw(nullptr, 10, 5);
    EXPECT_EQ(stroke.m_points.front(), (Point{10, 5}));
    EXPECT_EQ(stroke.m_pt1, (Point{0, 0}));
    stroke.Draw(nullptr, nullptr, dmRefresh);
    EXPECT_EQ(stroke.m_pt1, (Point{10, 5}));
    EXPECT_EQ(stroke.m_tracker.m_rect, (Rect{10, 5, 50, 45}));
}

// Without points there is no smallest or largest coordinate, so the refresh must leave the
// rectangle alone.
TEST(StrokeTest, EmptyStrokeKeepsItsBox) {
    CLineEx stroke({}, nullptr);
    stroke.Draw(nullptr, nullptr, dmRefresh);
    EXPECT_EQ(stroke.m_tracker.m_rect, (Rect{}));
}

// The board's flag starts the rescaling, not the factors. 21 x 1.5 = 31.5 and 33 x 0.5 = 16.5 are
// cut to 31 and 16. With the flag off, a further draw must not scale again.
TEST(StrokeTest, RescalingPassChangesPointsOnce) {
    testing::BoardStandIn board;
    CLineEx stroke({{10, 10}, {21, 33}}, &board);
    stroke.m_fScaleX = 1.5f, stroke.m_fScaleY = 0.5f;
    board.rescale = true;
    stroke.Draw(&board, nullptr, dmRefresh);
    EXPECT_EQ(stroke.m_points.back(), (Point{31, 16}));
    board.rescale = false;
    stroke.Draw(&board, nullptr, dmRefresh);
    EXPECT_EQ(stroke.m_points.back(), (Point{31, 16}));
    // A straight line does not rescale.
    CLine line({10, 10}, {20, 20}, &board);
    line.m_fScaleX = 2.0f;
    board.rescale = true;
    line.Draw(&board, nullptr, dmRefresh);
    EXPECT_EQ(line.m_pt2, (Point{20, 20}));
}

}  // namespace
}  // namespace crest::ink
