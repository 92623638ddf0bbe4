// The board's tools: drags of every tool give their entity, operation
// record and parent messages; clicks, saved blocks, the Shift line, the
// circle at the top edge, the cube's square, marks, the eraser, polygons,
// text entry and re-editing.

#include <gtest/gtest.h>

#include <utility>

#include "board_host_stand_in.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"
#include "harness/temp_dir.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

using testing::BoardHostStandIn;
using Msg = BoardHostStandIn::Message;

constexpr unsigned kLeft = BoardPointer::kButtonLeft;

// The buttons are those held after the event, so a release is built with 0.
BoardPointer At(Point p, unsigned buttons = kLeft, bool shift = false) {
    BoardPointer e;
    e.pt = p;
    e.buttons = buttons;
    e.shift = shift;
    return e;
}

class BoardInputTest : public ::testing::Test {
  protected:
    // Keeps the host's default client of 800 x 560, which the expected numbers of the clamping
    // test rest on.
    void SetUp() override {
        board =
            std::make_unique<PaintBoard>(host, BoardFolders{data.path(), proc::ProgramFolder()});
        board->OnInitDialog();
        board->OnPaint();
    }
    // Press at the first point, move through the others, release at the last.
    void Drag(int tool, std::vector<Point> path, bool shift = false) {
        // The path must hold at least one point, as front() and back() are read unchecked. With
        // exactly one point the loop does not run and the drag is a plain click.
        board->m_nTool = static_cast<std::int16_t>(tool);
        board->OnLButtonDown(At(path.front(), kLeft, shift));
        for (std::size_t i = 1; i < path.size(); ++i) board->OnMouseMove(At(path[i], kLeft, shift));
        // The last point has already had its move, so the release comes at an unchanged position.
        // This is why some records below end with the same point twice.
        board->OnLButtonUp(At(path.back(), 0, shift));
        board->OnPaint();
    }
    // Positions count from 1, and the newest entity stands first.
    CEntity* Newest() { return board->Drawing().At(1); }
    // Gives a braced list its type, and its parentheses keep the commas from splitting the
    // arguments of EXPECT_EQ.
    std::vector<OpPair> Ops(std::initializer_list<OpPair> pairs) { return pairs; }
    // Keeps these three kinds in the order they went out and drops the rest, such as
    // UM_OPERATION_RECORDED, so the expected lists stay short.
    std::vector<Msg> Sent() {
        std::vector<Msg> out;
        for (const Msg& m : host.messages)
            if (m.msg == UM_DRAW_DONE || m.msg == UM_OPEN_PICTURES || m.msg == UM_INPUT_DONE)
                out.push_back(m);
        return out;
    }

    // Declared before the board so that the board is destroyed first, while its host and folder
    // still exist.
    harness::TempDir data{"input"};
    BoardHostStandIn host;
    std::unique_ptr<PaintBoard> board;
};

TEST_F(BoardInputTest, PenStrokeGivesItsEntityRecordAndNotice) {
    Drag(0, {{10, 10}, {50, 50}, {90, 20}});
    auto* stroke = dynamic_cast<CLineEx*>(Newest());
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->m_points, (std::vector<Point>{{10, 10}, {50, 50}, {90, 20}}));
    EXPECT_EQ(stroke->m_crColor, board->m_crPen);
    EXPECT_EQ(stroke->m_nWidth, board->m_nLineWidth);
    EXPECT_EQ(stroke->m_bMaskPen, 1);
    // The record opens with a pair of operation number and line id, followed by the press, the two
    // moves and the release.
    EXPECT_EQ(board->m_opPoints,
              Ops({{0, board->m_nLineId}, {10, 10}, {50, 50}, {90, 20}, {90, 20}}));
    // Released where the last move was: the board also reports a click.
    EXPECT_EQ(Sent(),
              (std::vector<Msg>{{UM_OPEN_PICTURES, 0, 0, false}, {UM_DRAW_DONE, 0, 0, false}}));
    EXPECT_EQ(host.timers.count(kDragTimer), 0u);
    EXPECT_FALSE(host.captured);
}

TEST_F(BoardInputTest, PenClickAddsNothingAndStopsTheDragTimer) {
    board->m_nTool = 0;
    board->OnLButtonDown(At({30, 30}));
    // at() throws if the press set no timer, which fails the test.
    EXPECT_EQ(host.timers.at(kDragTimer), 50);
    board->OnLButtonUp(At({30, 30}, 0));
    EXPECT_TRUE(board->Drawing().IsEmpty());
    EXPECT_EQ(host.timers.count(kDragTimer), 0u);
    EXPECT_EQ(Sent(), (std::vector<Msg>{{UM_OPEN_PICTURES, 0, 0, false}}));
}

TEST_F(BoardInputTest, ShiftTurnsThePenIntoAStraightLine) {
    Drag(0, {{100, 100}, {150, 110}, {200, 120}}, true);
    auto* line = dynamic_cast<CLine*>(Newest());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_pt1, (Point{100, 100}));
    // The pointer ended 100 across and 20 down from the press, so the line stays horizontal and y
    // goes back to 100.
    EXPECT_EQ(line->m_pt2, (Point{200, 100}));
    // The press is recorded as a pen's; the moves snapped.
    EXPECT_EQ(board->m_opPoints,
              Ops({{0, board->m_nLineId}, {100, 100}, {150, 100}, {200, 100}, {200, 100}}));
}

// Each drag replaces the record of the one before. The first number is an operation code that need
// not equal the tool's number, and how many points follow differs from shape to shape.
TEST_F(BoardInputTest, ShapesGiveTheirEntitiesAndRecords) {
    Drag(1, {{10, 20}, {60, 70}, {110, 80}});
    auto* line = dynamic_cast<CLine*>(Newest());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_pt2, (Point{110, 80}));
    EXPECT_EQ(board->m_opPoints,
              Ops({{1, board->m_nLineId}, {10, 20}, {60, 70}, {110, 80}, {110, 80}}));

    Drag(11, {{200, 200}, {260, 240}, {300, 250}});
    auto* ellipse = dynamic_cast<CCircle*>(Newest());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->m_pt1, (Point{200, 200}));
    EXPECT_EQ(ellipse->m_pt2, (Point{300, 250}));
    // For tool 11 the record holds the press alone, under code 1; neither the moves nor the
    // release are in it.
    EXPECT_EQ(board->m_opPoints, Ops({{1, board->m_nLineId}, {200, 200}}));

    Drag(12, {{300, 300}, {350, 340}, {400, 380}});
    auto* rect = dynamic_cast<CRectangle*>(Newest());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->m_pt2, (Point{400, 380}));
    // Tool 12 is recorded under 13, and the end point stands once, where the line above has it
    // twice.
    EXPECT_EQ(board->m_opPoints, Ops({{13, board->m_nLineId}, {300, 300}, {350, 340}, {400, 380}}));

    Drag(18, {{500, 300}, {540, 360}, {560, 380}});
    auto* cube = dynamic_cast<CCube*>(Newest());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->m_pt2, (Point{560, 380}));
    EXPECT_EQ(board->m_opPoints, Ops({{18, board->m_nLineId}, {500, 300}, {540, 360}, {560, 380}}));
}

TEST_F(BoardInputTest, CircleAtTheTopEdgeShrinksToTouchIt) {
    Drag(10, {{100, 30}, {100, 130}});
    auto* circle = dynamic_cast<CCircle*>(Newest());
    ASSERT_NE(circle, nullptr);
    // The press is 30 below the top, so the pull of 100 cannot be kept. The half width comes to
    // 29: 100 - 29 = 71 and 100 + 29 = 129 across, 30 + 29 = 59 at the bottom, and 0 at the top.
    EXPECT_EQ(circle->m_pt1, (Point{71, 0}));
    EXPECT_EQ(circle->m_pt2, (Point{129, 59}));
    // The record holds the corner of the shrunk circle, not the pointer's (100, 130).
    EXPECT_EQ(board->m_opPoints, Ops({{10, board->m_nLineId}, {100, 30}, {129, 59}, {129, 59}}));
    // Away from the edge: the box of the radius plus the pen on each side.
    Drag(10, {{300, 300}, {340, 300}});
    circle = dynamic_cast<CCircle*>(Newest());
    // Radius 40 and a pen of 3 make 43 on each side: 300 - 43 = 257 and 300 + 43 = 343.
    EXPECT_EQ(circle->m_pt1, (Point{257, 257}));
    EXPECT_EQ(circle->m_pt2, (Point{343, 343}));
}

TEST_F(BoardInputTest, RectangleEndsInFrontOfASavedBlock) {
    board->m_savedBlocks = {{200, 200, 300, 300}};
    Drag(12, {{100, 100}, {150, 150}, {205, 205}, {260, 260}});
    auto* rect = dynamic_cast<CRectangle*>(Newest());
    ASSERT_NE(rect, nullptr);
    // The first point inside the block is (205, 205). The rectangle ends at the block's corner,
    // not at the pointer and not at the earlier (150, 150).
    EXPECT_EQ(rect->m_pt2, (Point{200, 200}));
    // (-1, -1) stands for no point, so nothing of this drag carries over into the next.
    EXPECT_EQ(board->m_ptLastValid, (Point{-1, -1}));
    // A drag starting inside a block draws nothing; the pen's stroke stops at one.
    Drag(0, {{250, 250}, {260, 270}, {280, 280}});
    // The rectangle is still the newest entity, so the cast gives null.
    EXPECT_EQ(dynamic_cast<CLineEx*>(Newest()), nullptr);
    Drag(0, {{100, 400}, {150, 400}, {250, 250}, {260, 250}});
    auto* stroke = dynamic_cast<CLineEx*>(Newest());
    ASSERT_NE(stroke, nullptr);
    // Four points were dragged, but the last two lie inside the block and together add just one to
    // the stroke.
    EXPECT_EQ(stroke->m_points.size(), 3u);
}

TEST_F(BoardInputTest, EqualDepthCubeSquaresItsEndPoint) {
    Drag(17, {{100, 300}, {130, 700}, {150, 999}});
    auto* cube = dynamic_cast<CCube*>(Newest());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->m_pt1, (Point{100, 300}));
    // The width decides: 150 - 100 = 50, so y ends at 300 + 50 = 350 whatever the pointer's own y
    // was.
    EXPECT_EQ(cube->m_pt2, (Point{150, 350}));
}

TEST_F(BoardInputTest, MarksLandWhereTheButtonWentUp) {
    // The first pair fixes the element type of the list, which lets the second be written in bare
    // braces.
    for (const auto& [tool, kind] : {std::pair{7, CCheck::kRight}, {8, CCheck::kWrong}}) {
        Drag(tool, {{40, 50}});
        auto* mark = dynamic_cast<CCheck*>(Newest());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->m_ptPos, (Point{40, 50}));
        EXPECT_EQ(mark->m_nMark, kind);
        // A mark leaves no operation record, unlike the strokes and shapes.
        EXPECT_TRUE(board->m_opPoints.empty());
    }
}

TEST_F(BoardInputTest, EraserErasesOnlyWhenItsPressHit) {
    // Lies along y = 100, so the presses at (200, 100) below hit it and the one at (100, 400) does
    // not.
    Drag(0, {{100, 100}, {200, 100}, {300, 100}});
    host.messages.clear();
    // Pressed on empty board, released on the stroke: nothing.
    Drag(3, {{100, 400}, {150, 250}, {200, 100}});
    EXPECT_EQ(board->Drawing().LiveCount(), 1u);
    EXPECT_TRUE(Sent().empty());
    // Pressed and released on it: erased, and the parent hears its position.
    Drag(3, {{200, 100}, {210, 100}});
    EXPECT_EQ(board->Drawing().LiveCount(), 0u);
    EXPECT_EQ(Sent(), (std::vector<Msg>{{UM_DRAW_DONE, 1, 1, false}}));
    // This is a global, so a value left behind would reach later presses and other tests.
    EXPECT_EQ(g_nEraseProbe, -1);
}

TEST_F(BoardInputTest, AClickTellsTheParentForEveryToolButTheEraser) {
    for (int tool : {0, 1, 4, 6, 7, 8, 10, 11, 12, 14, 15, 17, 18, 3}) {
        host.messages.clear();
        // The text tool leaves the editor open and tool 14 leaves a polygon begun. Without these
        // two resets the next click would go to that unfinished work and not to the tool under
        // test.
        host.editor.visible = false;
        board->m_pCurPolygon.reset();
        Drag(tool, {{400, 400}});
        // The click notice has to come first; whatever a tool sends after it does not matter here.
        const bool told = !Sent().empty() && Sent().front() == Msg{UM_OPEN_PICTURES, 0, 0, false};
        EXPECT_EQ(told, tool != 3) << "tool " << tool;
    }
}

TEST_F(BoardInputTest, WithoutAParentNothingIsSent) {
    host.hasParent = false;
    Drag(0, {{10, 10}, {50, 50}});
    // (30, 30) lies on the stroke just drawn, so the erasing path runs as well, not merely a miss.
    Drag(3, {{30, 30}, {30, 30}});
    Drag(7, {{80, 80}});
    board->OnTimer(kDragTimer);
    // Looks at the whole list and not at Sent(), so a message of any kind fails the test.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(g_nEraseProbe, -1);
}

TEST_F(BoardInputTest, PolygonTakesCornersByLeftClickOrBothButtons) {
    // The number of sides is global and shared with other tests, so the old value is kept and put
    // back at the end.
    const int sides = std::exchange(g_nPolygonSides, 3);
    board->m_nTool = 14;
    board->OnLButtonDown(At({100, 100}));
    board->OnLButtonUp(At({100, 100}, 0));
    // A move with no button held between two corners must not add a corner of its own.
    board->OnMouseMove(At({150, 120}, 0));
    board->OnLButtonDown(At({200, 100}, kLeft | BoardPointer::kButtonRight));
    board->OnLButtonUp(At({200, 100}, 0));
    // Two of three corners are set, and until the last one the polygon stays out of the drawing.
    EXPECT_TRUE(board->Drawing().IsEmpty());
    board->OnLButtonDown(At({150, 200}));
    board->OnLButtonUp(At({150, 200}, 0));
    auto* polygon = dynamic_cast<CPolygons*>(Newest());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_vertices, (std::vector<Point>{{100, 100}, {200, 100}, {150, 200}}));
    // Null again, so the next click would begin a new polygon.
    EXPECT_EQ(board->m_pCurPolygon, nullptr);
    g_nPolygonSides = sides;
}

TEST_F(BoardInputTest, PointsAreKeptInsideTheClientArea) {
    Drag(1, {{-50, -50}, {900, 900}});
    auto* line = dynamic_cast<CLine*>(Newest());
    ASSERT_NE(line, nullptr);
    // The limits differ by side: x may reach 0 but y stops at 1, and the far corner is 2 short of
    // the client, 800 - 2 = 798 and 560 - 2 = 558.
    EXPECT_EQ(line->m_pt1, (Point{0, 1}));
    EXPECT_EQ(line->m_pt2, (Point{798, 558}));
}

TEST_F(BoardInputTest, SelectToolDragsAnEntityAndRecordsTheMove) {
    Drag(12, {{100, 100}, {200, 200}});
    host.messages.clear();
    // Set before the press, because the press runs the whole drag through TrackPointer; no
    // separate move or release follows.
    host.dragPath = {{160, 160}, {180, 190}};
    board->m_nTool = 15;
    board->OnLButtonDown(At({150, 150}));
    auto* rect = dynamic_cast<CRectangle*>(Newest());
    // The pointer went from (150, 150) to (180, 190), so the corner moves by (30, 40) from (100,
    // 100).
    EXPECT_EQ(rect->m_pt1, (Point{130, 140}));
    // Here the pairs after the first hold the shift and not pointer positions, and the first pair
    // has 0 where a drawn line has its id.
    EXPECT_EQ(board->m_opPoints, Ops({{15, 0}, {30, 40}, {30, 40}, {30, 40}}));
    EXPECT_EQ(host.timers.count(kDragTimer), 0u);
    EXPECT_EQ(host.messages.back().msg, UM_OPERATION_RECORDED);
}

TEST_F(BoardInputTest, TextEntryOpensTheEditorAndEndsInATextBox) {
    board->m_nTool = 4;
    board->OnLButtonDown(At({50, 60}));
    board->OnLButtonUp(At({50, 60}, 0));
    EXPECT_TRUE(host.editor.visible);
    // The press becomes the top left corner of a box 300 wide and 60 high.
    EXPECT_EQ(host.editor.rect, (Rect{50, 60, 350, 120}));
    EXPECT_FALSE(host.editor.ended);
    host.editor.text = "板书";
    host.messages.clear();
    // A click outside the editor ends the entry.
    board->OnLButtonDown(At({600, 400}));
    board->OnLButtonUp(At({600, 400}, 0));
    auto* text = dynamic_cast<CText*>(Newest());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, "板书");
    EXPECT_EQ(text->BoardBounds(), (Rect{50, 60, 350, 120}));
    EXPECT_EQ(text->m_crColor, host.editor.colour);
    // Comes from the height of the editor's font, not from the pen's width.
    EXPECT_EQ(text->m_nWidth, 20);
    EXPECT_FALSE(host.editor.visible);
    EXPECT_TRUE(host.editor.ended);
    EXPECT_TRUE(host.editor.text.empty());
    // inputDone was not cleared along with the messages, so one entry shows that opening the
    // editor reported nothing.
    ASSERT_EQ(host.inputDone.size(), 1u);
    EXPECT_EQ(host.inputDone[0].text, "板书");
    EXPECT_EQ(host.inputDone[0].rect, (Rect{50, 60, 350, 120}));
}

TEST_F(BoardInputTest, DoubleClickReEditsATextAndTheNextPressCommitsIt) {
    auto entity = std::make_unique<CText>(Point{100, 100}, Point{300, 160}, "old");
    // The entity is made outside the board, so its link back to the board is set by hand.
    entity->m_pBoard = board.get();
    board->Drawing().AddEntity(std::move(entity));
    board->OnPaint();
    board->m_nTool = 15;
    board->OnLButtonDblClk(At({150, 130}));
    EXPECT_TRUE(host.editor.visible);
    EXPECT_EQ(host.editor.text, "old");
    EXPECT_EQ(host.editor.rect, (Rect{100, 100, 300, 160}));
    host.editor.text = "new";
    // Stands for a user who enlarged the box while typing; the commit has to take over the
    // rectangle as well as the text.
    host.editor.rect = {100, 100, 320, 190};
    board->OnLButtonDown(At({600, 500}));
    auto* text = dynamic_cast<CText*>(board->Drawing().At(1));
    EXPECT_EQ(text->m_strText, "new");
    EXPECT_EQ(text->BoardBounds(), (Rect{100, 100, 320, 190}));
    EXPECT_FALSE(host.editor.visible);
}

TEST_F(BoardInputTest, CursorFollowsTheToolAndIsSetOnlyWhenItChanges) {
    board->m_nTool = 3;
    board->OnMouseMove(At({10, 10}, 0));
    EXPECT_EQ(host.cursor, 173);
    // A marker that any further SetCursorResource or SetCursor call would overwrite, so finding it
    // again proves the board made none.
    host.cursor = -5;
    board->OnMouseMove(At({11, 10}, 0));
    EXPECT_EQ(host.cursor, -5);
    board->m_nTool = 1;
    board->OnMouseMove(At({12, 10}, 0));
    EXPECT_EQ(host.shape, BoardCursor::kCross);
    // A global setting: in mode 2 tool 12 gets the system cursor, where tool 1 had the cross in
    // the mode before. It is put back below for the other tests.
    g_nPenCursorMode = 2;
    board->m_nTool = 12;
    board->OnMouseMove(At({13, 10}, 0));
    EXPECT_EQ(host.shape, BoardCursor::kSystem);
    g_nPenCursorMode = 0;
}

}  // namespace
}  // namespace crest::ink
