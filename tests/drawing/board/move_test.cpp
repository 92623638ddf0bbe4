// Dragging the selected entity: the displacement in board coordinates, the
// operation record, the notices, KeepInside, resizing by a handle, and the
// classes that move without recording.

#include <gtest/gtest.h>

#include "board_stand_in.h"
#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/entity_list.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"

namespace crest::ink {
namespace {

using testing::BoardStandIn;

// A recorded move is four pairs: the code pair {15, 0}, then the same displacement three times.
std::vector<OpPair> MoveRecord(Point d) { return {{15, 0}, {d.x, d.y}, {d.x, d.y}, {d.x, d.y}}; }

// Two coordinate systems meet here: a window point plus the scroll origin gives the board point.
// The pick is in board coordinates, the drag path in window coordinates.
struct MoveCase {
    const char* what;
    Point scroll;
    Point pick;               // board coordinates
    std::vector<Point> path;  // window coordinates
    // False ends the drag as cancelled, which must leave the rectangle where it was.
    bool released;
    bool recordOp;
    Point first, second;  // the rectangle's corners afterwards
    bool recorded;
    // Read only when the case expects a record.
    Point delta;
};

class RectangleMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(RectangleMoves, Drag) {
    const MoveCase& c = GetParam();
    BoardStandIn board;
    board.scroll = c.scroll;
    board.recordOp = c.recordOp;
    CEntityList list;
    list.SetBoard(&board);
    auto rect = std::make_unique<CRectangle>(Point{100, 100}, Point{140, 130}, Point{}, &board);
    CRectangle* r = rect.get();
    list.AddEntity(std::move(rect));
    // The drag must be scripted before HitTest, because with both flags false HitTest selects the
    // entity and runs the whole drag before it returns.
    board.ScriptDrag(c.path, c.released);

    ASSERT_EQ(list.HitTest(c.pick, false, false), 1u) << c.what;
    EXPECT_EQ(board.tracks, 1);
    EXPECT_EQ(r->m_pt1, c.first) << c.what;
    EXPECT_EQ(r->m_pt2, c.second) << c.what;
    // The pick itself sends the first message, so a recorded move shows up as exactly two.
    const bool notified = board.sent.size() == 2 && board.sent[1].msg == UM_OPERATION_RECORDED;
    EXPECT_EQ(notified, c.recorded) << c.what;
    if (c.recorded) {
        EXPECT_EQ(board.ops, MoveRecord(c.delta)) << c.what;
        // Recording uses up the request: the flag is cleared by a recorded move and keeps its
        // value when nothing is recorded.
        EXPECT_FALSE(board.recordOp);
    } else {
        EXPECT_TRUE(board.ops.empty()) << c.what;
        EXPECT_EQ(board.recordOp, c.recordOp) << c.what;
    }
}

// The last path point counts: (130, 125) minus the pick (120, 115) gives (10, 10). With scroll
// (50, 20) the window point (80, 100) is board point (130, 120), so the move is (10, 5). At the
// edges the rectangle is held back but the record keeps the full displacement: 700 would put the
// left side at 800, it ends at 780, and 700 is recorded. Resizing by the handle at (141, 131)
// moves one corner by (20, 10) and records the displacement (0, 0).
INSTANTIATE_TEST_SUITE_P(Drags, RectangleMoves,
                         ::testing::Values(MoveCase{"plain move",
                                                    {0, 0},
                                                    {120, 115},
                                                    {{125, 118}, {130, 125}},
                                                    true,
                                                    true,
                                                    {110, 110},
                                                    {150, 140},
                                                    true,
                                                    {10, 10}},
                                           MoveCase{"back to the start",
                                                    {0, 0},
                                                    {120, 115},
                                                    {{130, 125}, {120, 115}},
                                                    true,
                                                    true,
                                                    {100, 100},
                                                    {140, 130},
                                                    false,
                                                    {}},
                                           MoveCase{"cancelled",
                                                    {0, 0},
                                                    {120, 115},
                                                    {{130, 125}},
                                                    false,
                                                    true,
                                                    {100, 100},
                                                    {140, 130},
                                                    false,
                                                    {}},
                                           MoveCase{"scrolled, back to the start",
                                                    {50, 20},
                                                    {120, 115},
                                                    {{70, 95}},
                                                    true,
                                                    true,
                                                    {100, 100},
                                                    {140, 130},
                                                    true,
                                                    {0, 0}},
                                           MoveCase{"scrolled move",
                                                    {50, 20},
                                                    {120, 115},
                                                    {{80, 100}},
                                                    true,
                                                    true,
                                                    {110, 105},
                                                    {150, 135},
                                                    true,
                                                    {10, 5}},
                                           MoveCase{"not recording",
                                                    {0, 0},
                                                    {120, 115},
                                                    {{130, 125}},
                                                    true,
                                                    false,
                                                    {110, 110},
                                                    {150, 140},
                                                    false,
                                                    {}},
                                           MoveCase{"past the right edge",
                                                    {0, 0},
                                                    {120, 115},
                                                    {{820, 115}},
                                                    true,
                                                    true,
                                                    {780, 100},
                                                    {820, 130},
                                                    true,
                                                    {700, 0}},
                                           MoveCase{"past the bottom edge",
                                                    {0, 0},
                                                    {120, 115},
                                                    {{120, 700}},
                                                    true,
                                                    true,
                                                    {100, 580},
                                                    {140, 610},
                                                    true,
                                                    {0, 585}},
                                           MoveCase{"past the left edge",
                                                    {0, 0},
                                                    {120, 115},
                                                    {{-5, 115}},
                                                    true,
                                                    true,
                                                    {-20, 100},
                                                    {20, 130},
                                                    true,
                                                    {-125, 0}},
                                           MoveCase{"resized by the bottom-right handle",
                                                    {0, 0},
                                                    {141, 131},
                                                    {{161, 141}},
                                                    true,
                                                    true,
                                                    {100, 100},
                                                    {160, 140},
                                                    true,
                                                    {0, 0}}));

// The replayed move shifts the two corners of the box. Centre and radius are stored separately and
// keep their values, so code that relies on them cannot expect them to follow. No board is needed.
TEST(MoveTest, ReplayedMoveUsesReDraw) {
    CCircle circle({10, 10}, {30, 40}, nullptr);
    circle.m_ptCenter = {20, 25};
    circle.m_dRadius = 7.5;
    circle.ReDraw(nullptr, 5, 6);
    EXPECT_EQ(circle.m_pt1, (Point{15, 16}));
    EXPECT_EQ(circle.m_pt2, (Point{35, 46}));
    EXPECT_EQ(circle.m_ptCenter, (Point{20, 25}));
    EXPECT_EQ(circle.m_dRadius, 7.5);
}

// The polygon is drawn directly instead of through a list, so the test sets the board, picks first
// to fix the starting point, and then draws it as selected to run the drag. A finished move sends
// a single UM_DRAW_DONE here, not UM_OPERATION_RECORDED.
TEST(MoveTest, PolygonMovesEveryVertexAndAnnouncesDrawDone) {
    BoardStandIn board;
    board.recordOp = true;
    // Set before the vertices are added, because the number of sides is a global that an earlier
    // test may have changed.
    g_nPolygonSides = 3;
    CPolygons poly;
    poly.m_pBoard = &board;
    for (Point p : {Point{100, 100}, Point{140, 100}, Point{120, 130}}) poly.AddVertex(p, 0, 0);
    ASSERT_TRUE(poly.Pick({120, 110}));
    board.ScriptDrag({{800, 110}});
    auto dc = board.WindowDC();
    poly.Draw(&board, dc.get(), dmSelected);
    // No KeepInside for a polygon.
    EXPECT_EQ(poly.m_vertices[0], (Point{780, 100}));
    // The pointer went from 120 to 800, so the vertex at 100 lands at 780 and the record holds the
    // full 680.
    ASSERT_EQ(board.sent.size(), 1u);
    EXPECT_EQ(board.sent[0].msg, UM_DRAW_DONE);
    EXPECT_EQ(board.ops, MoveRecord({680, 0}));
}

// A flat stroke has no height, so it can be picked only thanks to its widened rectangle. The pick
// at (150, 105) is remembered as (145, 100), shifted by 5. The drag to (155, 110) is measured from
// there and moves the points by (10, 10), although the pointer itself moved by (5, 5).
TEST(MoveTest, StraightStrokeCanBeDraggedFromWhereItWasPicked) {
    BoardStandIn board;
    CEntityList list;
    list.SetBoard(&board);
    list.AddEntity(std::make_unique<CLineEx>(std::vector<Point>{{100, 100}, {200, 100}}, &board));
    board.ScriptDrag({{155, 110}});
    ASSERT_EQ(list.HitTest({150, 105}, false, false), 1u);
    // The cast is unchecked; it holds because the stroke is the one entity in the list.
    auto* stroke = static_cast<CLineEx*>(list.At(1));
    EXPECT_EQ(stroke->m_points.front(), (Point{110, 110}));
    // The box has followed the points by the time HitTest returns.
    EXPECT_EQ(stroke->m_pt1, (Point{110, 110}));
}

// The scroll origin of (300, 300) must have no effect: (130, 125) minus (110, 110) moves the mark
// by (20, 15). The move sends no message and leaves the recording request standing.
TEST(MoveTest, MarkMovesInWindowCoordinatesWithoutRecord) {
    BoardStandIn board;
    board.scroll = {300, 300};
    board.recordOp = true;
    CCheck mark({100, 100}, CCheck::kWrong, &board);
    ASSERT_TRUE(mark.Pick({110, 110}));
    board.ScriptDrag({{130, 125}});
    // A drag needs no canvas here; the board supplies the tracking and takes the repaint requests.
    mark.Draw(&board, nullptr, dmSelected);
    EXPECT_EQ(mark.m_ptPos, (Point{120, 115}));
    EXPECT_TRUE(board.sent.empty());
    EXPECT_TRUE(board.recordOp);
    // The old place is repainted as well as the new one, or the mark would stay visible where it
    // was. Both areas are the 20 x 20 square with 3 pixels around it: 100 to 120 becomes 97 to
    // 123.
    ASSERT_EQ(board.invalidated.size(), 2u);
    EXPECT_EQ(board.invalidated[0].area, (Rect{97, 97, 123, 123}));
    EXPECT_EQ(board.invalidated[1].area, (Rect{117, 112, 143, 138}));
}

// The corner moves by (50, 30) from (200, 140) to (250, 170), while the box size stays the 100 x
// 40 worked out at construction. After a resize the two therefore differ. Nothing is recorded,
// although recording was asked for.
TEST(MoveTest, TextResizeKeepsItsBoxSizeAndRecordsNothing) {
    BoardStandIn board;
    board.recordOp = true;
    CText text({100, 100}, {200, 140}, "abc");
    text.m_pBoard = &board;
    ASSERT_TRUE(text.Pick({201, 141}));  // the bottom-right handle
    board.ScriptDrag({{251, 171}});
    text.Draw(&board, nullptr, dmSelected);
    EXPECT_EQ(text.m_pt2, (Point{250, 170}));
    EXPECT_EQ(text.m_szBox, (Size{100, 40}));
    EXPECT_TRUE(board.sent.empty());
    EXPECT_TRUE(board.ops.empty());
}

// The last argument allows inversion. Without it the right side stops at the left side: dragged
// from 140 to 50 it ends at 100, leaving zero width. With it the side goes on to 50, and the
// caller gets a rectangle whose right is smaller than its left. The top-left handle moves two
// sides at once, here by (-10, -5).
TEST(TrackerTest, DragStepNeverTurnsInsideOut) {
    const Rect from{100, 100, 140, 130};
    EXPECT_EQ(RectTracker::DragStep(from, RectTracker::kHitRight, {140, 115}, {50, 115}, false),
              (Rect{100, 100, 100, 130}));
    EXPECT_EQ(RectTracker::DragStep(from, RectTracker::kHitRight, {140, 115}, {50, 115}, true),
              (Rect{100, 100, 50, 130}));
    EXPECT_EQ(RectTracker::DragStep(from, RectTracker::kHitTopLeft, {100, 100}, {90, 95}, false),
              (Rect{90, 95, 140, 130}));
}

// With handles, a point in the margin belongs to the nearest handle: (98, 98) is a corner and
// (141, 115) is half way down the right side. With the hatched border alone the margin still hits,
// but as the middle, so it starts a move instead of a resize.
TEST(TrackerTest, HandlesOnlyWithTheResizeStyle) {
    RectTracker t;
    t.m_rect = {100, 100, 140, 130};
    EXPECT_EQ(t.HitTest({98, 98}), RectTracker::kHitTopLeft);
    EXPECT_EQ(t.HitTest({141, 115}), RectTracker::kHitRight);
    EXPECT_EQ(t.HitTest({120, 115}), RectTracker::kHitMiddle);
    t.m_nStyle = RectTracker::kHatchedBorder;
    EXPECT_EQ(t.HitTest({98, 98}), RectTracker::kHitMiddle);
    // Without handles the handle size is at most half the shorter side.
    t.m_rect = {0, 0, 40, 4};
    // The shorter side is 4, so the handle size drops to 2, and the true rectangle reaches 1 pixel
    // beyond the bounds instead of 3. A flat shape thus gets a narrower margin.
    EXPECT_EQ(t.HandleSize(), 2);
    EXPECT_EQ(t.TrueRect(), (Rect{-1, -1, 41, 5}));
}

}  // namespace
}  // namespace crest::ink
