// Closed shapes: polygon corners, rescaling passes, the fill block's fixed
// corners, colours set through SetFillColor, the hover cursor.

#include <gtest/gtest.h>

#include "board_stand_in.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/fill.h"
#include "drawing/board/line.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"

namespace crest::ink {
namespace {

using testing::BoardStandIn;

// The side count is a global, so the test sets its own instead of relying on what an earlier test
// left. With 3 sides the third vertex is the first to answer TRUE.
TEST(PolygonTest, TheSidesSettingDecidesWhenItIsComplete) {
    g_nPolygonSides = 3;
    CPolygons poly;
    EXPECT_FALSE(poly.AddVertex({0, 0}, 10, 20));
    EXPECT_FALSE(poly.AddVertex({40, 0}, 10, 20));
    EXPECT_TRUE(poly.AddVertex({20, 30}, 10, 20));
    // The last two arguments of AddVertex shift the bounds: vertices spanning (0, 0) to (40, 30),
    // moved by (10, 20), give (10, 20) to (50, 50).
    EXPECT_EQ(poly.m_tracker.m_rect, (Rect{10, 20, 50, 50}));
    // Later calls answer TRUE; the first of them still appends a fourth vertex.
    EXPECT_TRUE(poly.AddVertex({1, 1}, 0, 0));
    EXPECT_EQ(poly.m_vertices.size(), 4u);
    EXPECT_TRUE(poly.AddVertex({2, 2}, 0, 0));
    EXPECT_EQ(poly.m_vertices.size(), 4u);
    EXPECT_EQ(poly.GetType(), 12);
}

// Board and device are both null, so drawing a polygon without vertices has to manage without
// either.
TEST(PolygonTest, WithoutVerticesItsBoundsAreEmpty) {
    CPolygons poly;
    poly.Draw(nullptr, nullptr, dmRefresh);
    EXPECT_EQ(poly.m_tracker.m_rect, (Rect{}));
}

TEST(ShapeTest, RescalingPassChangesRescalingClassesOnce) {
    BoardStandIn board;
    CRectangle rect({10, 10}, {21, 31}, {}, &board);
    CCircle circle({10, 10}, {21, 31}, &board);
    CCube cube({10, 10}, {21, 31});
    CFill fill({10, 10}, {21, 31}, {}, &board);
    CLine line({10, 10}, {21, 31}, &board);
    std::vector<CEntity*> all{&rect, &circle, &cube, &fill, &line};
    // The line gets the same factors as the others, so its unchanged corner below is due to its
    // class and not to a missing scale.
    for (CEntity* e : all) e->m_fScaleX = 2.0f, e->m_fScaleY = 0.5f;
    for (int pass = 0; pass < 2; ++pass) {
        // The board asks for rescaling in the first pass only. The corner (21, 31) becomes 21 * 2
        // = 42 and 31 * 0.5 = 15.5, cut to 15; scaling again in the second pass would give (84,
        // 7).
        board.rescale = pass == 0;
        for (CEntity* e : all) e->Draw(&board, nullptr, dmRefresh);
    }
    EXPECT_EQ(rect.m_pt2, (Point{42, 15}));
    EXPECT_EQ(circle.m_pt2, (Point{42, 15}));
    EXPECT_EQ(cube.m_pt2, (Point{42, 15}));
    EXPECT_EQ(fill.m_pt2, (Point{42, 15}));
    EXPECT_EQ(line.m_pt2, (Point{21, 31}));
}

TEST(ShapeTest, FillBlockKeepsItsCornersThroughPageModePasses) {
    BoardStandIn board;
    board.pageMode = true;
    CFill fill({10, 10}, {50, 50}, {99, 99}, &board);
    // A Draw that stored its shifted position would move the corners by 100 in each of the three
    // passes.
    fill.m_fShiftY = 100.0f;
    auto dc = board.WindowDC();
    for (int i = 0; i < 3; ++i) fill.Draw(&board, dc.get(), i == 0 ? dmNormal : dmRefresh);
    EXPECT_EQ(fill.m_pt1, (Point{10, 10}));
    EXPECT_EQ(fill.m_pt2, (Point{50, 50}));
    // It paints (shifted) even in dmNormal, and never asks for a repaint.
    EXPECT_TRUE(board.invalidated.empty());
    fill.SetFillColor(0x123456);
    EXPECT_EQ(fill.m_crFill, 0x123456u);
    EXPECT_EQ(fill.m_crBlock, CFill::kDefaultBlockColour);
}

// The corners are passed bottom right first, and the constructor puts them in order.
TEST(ShapeTest, CubeNormalisesItsFrontFace) {
    CCube cube({50, 60}, {10, 20});
    EXPECT_EQ(cube.m_pt1, (Point{10, 20}));
    EXPECT_EQ(cube.m_pt2, (Point{50, 60}));
    EXPECT_NEAR(CCube::kDepth * 100, 52.53, 0.01);
}

// SetFillColor differs by class: the circle stores the colour as its fill, the line takes it as
// its pen colour, and the cube ends up with 0xFFFFFF whatever the 0xFF passed here.
TEST(ShapeTest, FillColourAndHoverCursor) {
    BoardStandIn board;
    CCircle circle({0, 0}, {10, 10}, &board);
    circle.SetFillColor(0xFF);
    EXPECT_EQ(circle.m_crFill, 0xFFu);
    circle.SetHoverCursor();
    EXPECT_EQ(board.cursor, kCircleHoverCursor);
    CLine line({0, 0}, {10, 10}, &board);
    line.SetFillColor(0xFF00);
    EXPECT_EQ(line.m_crColor, 0xFF00u);
    CCube cube({0, 0}, {1, 1});
    cube.SetFillColor(0xFF);
    EXPECT_EQ(cube.m_crFill, 0xFFFFFFu);
}

TEST(ShapeTest, NormalModeInvalidatesTheTrueRectangleInWindowCoordinates) {
    BoardStandIn board;
    board.scroll = {100, 50};
    CRectangle rect({200, 100}, {240, 130}, {}, &board);
    rect.Draw(&board, nullptr, dmNormal);
    ASSERT_EQ(board.invalidated.size(), 1u);
    // Less the scroll of (100, 50), the rectangle lies at (100, 50) to (140, 80); a margin of 3 on
    // each side gives the area expected here.
    EXPECT_EQ(board.invalidated[0].area, (Rect{97, 47, 143, 83}));
    EXPECT_TRUE(board.invalidated[0].erase);
}

}  // namespace
}  // namespace crest::ink
