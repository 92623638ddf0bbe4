// The board's history: step blocks, undo and redo (of drawings, erases,
// clears and blocks), rescaling, the replay of operation records on a
// second board, the host-fed stroke and the cube's room.

#include <gtest/gtest.h>

#include "board_host_stand_in.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/fill.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/rectangle.h"
#include "harness/temp_dir.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

using testing::BoardHostStandIn;

BoardPointer At(Point p, unsigned buttons = BoardPointer::kButtonLeft) {
    BoardPointer e;
    e.pt = p;
    e.buttons = buttons;
    return e;
}

struct TestBoard {
    // The host is declared before the board and so is constructed first, which the board's
    // constructor argument relies on.
    explicit TestBoard(const std::string& folder)
        : board(host, BoardFolders{folder, proc::ProgramFolder()}) {
        board.OnInitDialog();
        board.OnPaint();
    }
    // The path needs at least one point. The release repeats the last point, so a pen path of
    // three points can give a stroke of four, as the replay test expects.
    void Drag(int tool, std::vector<Point> path) {
        board.m_nTool = static_cast<std::int16_t>(tool);
        board.OnLButtonDown(At(path.front()));
        for (std::size_t i = 1; i < path.size(); ++i) board.OnMouseMove(At(path[i]));
        board.OnLButtonUp(At(path.back(), 0));
        board.OnPaint();
    }
    // Replays `ops` as the host does: points from position 2 on, then the call.
    void Replay(const std::vector<OpPair>& ops) {
        // The points are queued first because ApplyOperation itself takes just the first two
        // pairs. A record must therefore hold at least two.
        for (std::size_t i = 2; i < ops.size(); ++i)
            board.m_strokePoints.push_back({ops[i].a, ops[i].b});
        board.ApplyOperation(ops[0].a, ops[0].b, ops[1].a, ops[1].b);
        board.OnPaint();
    }
    BoardHostStandIn host;
    PaintBoard board;
};

class BoardHistoryTest : public ::testing::Test {
  protected:
    harness::TempDir data{"history"};
    TestBoard a{data.path()};
};

TEST_F(BoardHistoryTest, StepSaveFreezesTheStrokesIntoABlock) {
    a.Drag(0, {{100, 100}, {120, 130}, {200, 200}, {300, 260}});
    ASSERT_TRUE(a.board.StepSave());
    ASSERT_EQ(a.board.m_savedBlocks.size(), 1u);
    // The stroke spans (100, 100) to (300, 260), and the block is ten pixels larger on each side.
    EXPECT_EQ(a.board.m_savedBlocks[0], (Rect{90, 90, 310, 270}));
    auto* block = dynamic_cast<CFill*>(a.board.Drawing().At(1));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->BoardBounds(), (Rect{90, 90, 310, 270}));
    // Nothing was drawn since the last save, so there is nothing to freeze.
    EXPECT_FALSE(a.board.StepSave());
    // The block shows in its cycle colour on the canvas.
    a.board.OnPaint();
    // The point is inside the block but far from the stroke, so the pixel shows the block's own
    // colour.
    EXPECT_EQ(a.board.CanvasImage().pixel(95, 250) & 0xFFFFFF,
              gfx::ToQColor(block->m_crBlock).rgb() & 0xFFFFFF);
}

TEST_F(BoardHistoryTest, UndoAfterAStepSaveTakesTheBlockAndWhatCameSinceTheLastOne) {
    a.Drag(0, {{10, 10}, {40, 40}});
    ASSERT_TRUE(a.board.StepSave());
    a.Drag(0, {{400, 100}, {450, 150}});
    a.Drag(1, {{500, 100}, {550, 150}});
    ASSERT_TRUE(a.board.StepSave());
    EXPECT_EQ(a.board.m_savedBlocks.size(), 2u);
    // The return value is false although the count drops from five entities to two, so false must
    // not be read as "nothing was undone".
    EXPECT_FALSE(a.board.Undo());
    EXPECT_EQ(a.board.m_savedBlocks.size(), 1u);
    // The first block and its stroke stay.
    ASSERT_EQ(a.board.Drawing().GetCount(), 2u);
    EXPECT_NE(dynamic_cast<CFill*>(a.board.Drawing().At(1)), nullptr);
}

TEST_F(BoardHistoryTest, EraseUndoRedoNeverLeavesTwoLiveCopies) {
    a.Drag(12, {{100, 100}, {200, 200}});
    // The pointer is used again after the undo, which works because an erase hides the entity and
    // leaves it in the list.
    CEntity* rect = a.board.Drawing().At(1);
    a.board.EraseSelect(1);
    EXPECT_EQ(a.board.Drawing().LiveCount(), 0u);
    EXPECT_TRUE(a.board.Undo());
    EXPECT_TRUE(rect->IsLive());
    // A count of one shows that the undo left no extra entry in the list besides the rectangle.
    EXPECT_EQ(a.board.Drawing().GetCount(), 1u);
    // Redo erases again: hidden, never a second visible copy.
    EXPECT_TRUE(a.board.Redo());
    EXPECT_EQ(a.board.Drawing().LiveCount(), 0u);
    EXPECT_TRUE(a.board.Undo());
    EXPECT_EQ(a.board.Drawing().LiveCount(), 1u);
    EXPECT_EQ(a.board.Drawing().GetCount(), 1u);
}

TEST_F(BoardHistoryTest, RedoAfterUndoingAClearClearsAgain) {
    a.Drag(12, {{100, 100}, {200, 200}});
    a.Drag(1, {{300, 100}, {400, 200}});
    a.board.Clear();
    EXPECT_EQ(a.board.Drawing().LiveCount(), 0u);
    EXPECT_TRUE(a.board.Undo());
    EXPECT_EQ(a.board.Drawing().LiveCount(), 2u);
    EXPECT_TRUE(a.board.Redo());
    EXPECT_EQ(a.board.Drawing().LiveCount(), 0u);
    // Both entities are still stored after the second clear, hidden and not deleted. One undo
    // allows one redo, so the next call returns false.
    EXPECT_EQ(a.board.Drawing().GetCount(), 2u);
    EXPECT_FALSE(a.board.Redo());
}

TEST_F(BoardHistoryTest, UndoneDrawingComesBackOnceByRedo) {
    a.Drag(1, {{300, 100}, {400, 200}});
    EXPECT_TRUE(a.board.Undo());
    EXPECT_TRUE(a.board.Drawing().IsEmpty());
    EXPECT_TRUE(a.board.Redo());
    EXPECT_EQ(a.board.Drawing().GetCount(), 1u);
    // Both counts are checked, since a second copy, whether hidden or visible, would raise at
    // least one of them.
    EXPECT_EQ(a.board.Drawing().LiveCount(), 1u);
}

TEST_F(BoardHistoryTest, RescaleScalesStepsBlocksAndEntitiesAndOneToOneChangesNothing) {
    a.Drag(12, {{100, 100}, {200, 200}});
    a.board.m_savedBlocks = {{10, 20, 30, 40}};
    a.board.SetEditingLarge(1, 1);
    EXPECT_FALSE(a.board.m_bRescale);
    EXPECT_EQ(a.board.m_savedBlocks[0], (Rect{10, 20, 30, 40}));
    auto* rect = dynamic_cast<CRectangle*>(a.board.Drawing().At(1));
    EXPECT_EQ(rect->m_pt2, (Point{200, 200}));
    // x doubles and y halves, so the block {10, 20, 30, 40} becomes {20, 10, 60, 20} and the
    // corner (200, 200) becomes (400, 100).
    a.board.SetEditingLarge(2, 0.5f);
    EXPECT_EQ(a.board.m_savedBlocks[0], (Rect{20, 10, 60, 20}));
    EXPECT_EQ(rect->m_pt2, (Point{400, 100}));
    // The newest step point was the end of the drag, (200, 200), and must scale together with the
    // entity.
    EXPECT_EQ(a.board.m_stepPoints.back(), (Point{400, 100}));
    EXPECT_FALSE(a.board.m_bRescale);
}

TEST_F(BoardHistoryTest, EachRecordedStepReplaysAsTheSameEntityOnAnotherBoard) {
    TestBoard b(data.path());
    struct Step {
        int tool;
        std::vector<Point> path;
    };
    const std::vector<Step> steps = {
        {0, {{10, 10}, {30, 40}, {60, 20}}}, {1, {{100, 100}, {150, 120}, {200, 180}}},
        {10, {{300, 300}, {330, 340}}},      {10, {{120, 30}, {120, 100}}},
        {12, {{400, 100}, {450, 160}}},      {17, {{500, 300}, {540, 320}}},
        {18, {{600, 300}, {640, 360}}},
    };
    for (const Step& s : steps) {
        a.Drag(s.tool, s.path);
        // Each record is replayed before the next drag, and the two newest entities are compared
        // at once, so both drawings grow in step.
        b.Replay(a.board.m_opPoints);
        CEntity* drawn = a.board.Drawing().At(1);
        CEntity* replayed = b.board.Drawing().At(1);
        ASSERT_NE(replayed, nullptr) << "tool " << s.tool;
        EXPECT_EQ(replayed->ClassName(), drawn->ClassName()) << "tool " << s.tool;
        EXPECT_EQ(replayed->BoardBounds(), drawn->BoardBounds()) << "tool " << s.tool;
    }
    // Position 1 is the newest, so position 7 is the first step, the pen stroke.
    auto* stroke = dynamic_cast<CLineEx*>(b.board.Drawing().At(steps.size()));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->m_points, (std::vector<Point>{{10, 10}, {30, 40}, {60, 20}, {60, 20}}));

    // A move of the newest entity, replayed on the same entity there.
    a.host.dragPath = {{610, 310}, {630, 330}};
    a.board.m_nTool = 15;
    a.board.OnLButtonDown(At({605, 305}));
    // Board b had no press to pick an entity, so the position that the replayed move acts on is
    // set by hand.
    b.board.m_nPickedPos = 1;
    b.Replay(a.board.m_opPoints);
    EXPECT_EQ(b.board.Drawing().At(1)->BoardBounds(), a.board.Drawing().At(1)->BoardBounds());
    EXPECT_EQ(b.board.m_nTailMark, 0);
}

TEST_F(BoardHistoryTest, AStrokeReplayedTwiceLeavesTheLongerOne) {
    TestBoard b(data.path());
    // The first pair is the tool and the stroke's number, 7. The second record has the same
    // number, so it replaces the first stroke: its press point and three more make the four points
    // expected below.
    const std::vector<OpPair> shorter = {{0, 7}, {10, 10}, {20, 20}};
    const std::vector<OpPair> longer = {{0, 7}, {10, 10}, {20, 20}, {30, 35}, {40, 50}};
    b.Replay(shorter);
    b.Replay(longer);
    ASSERT_EQ(b.board.Drawing().GetCount(), 1u);
    EXPECT_EQ(dynamic_cast<CLineEx*>(b.board.Drawing().At(1))->m_points.size(), 4u);
    EXPECT_EQ(b.board.m_nTailMark, 7);
}

TEST_F(BoardHistoryTest, RecordsWithoutTheirPointsOrThingsToReplaceReplayNothing) {
    TestBoard b(data.path());
    // An ellipse records its press alone; a polygon click likewise.
    a.Drag(11, {{100, 100}, {200, 150}});
    b.Replay(a.board.m_opPoints);
    b.Replay({{14, 3}, {50, 50}});
    b.Replay({{1, 4}, {50, 50}});
    EXPECT_TRUE(b.board.Drawing().IsEmpty());
    // The same stroke again with nothing left to replace.
    b.Replay({{0, 9}, {10, 10}, {20, 20}});
    b.board.Drawing().RemoveAllEntities();
    b.Replay({{0, 9}, {10, 10}, {20, 20}, {30, 30}});
    EXPECT_TRUE(b.board.Drawing().IsEmpty());
    // A move of an entity that is not there.
    b.board.m_nPickedPos = 5;
    b.Replay({{15, 0}, {3, 4}});
    EXPECT_TRUE(b.board.Drawing().IsEmpty());
}

TEST_F(BoardHistoryTest, HostFedStrokeAddsOneStrokeAndTellsTheParent) {
    // Ending a stroke that has no points adds no record and sends no message.
    a.board.SetWisdomPenPoint(0, 0, 0);
    EXPECT_TRUE(a.host.messages.empty());
    EXPECT_TRUE(a.board.m_opPoints.empty());
    for (Point p : {Point{10, 10}, Point{20, 25}, Point{30, 40}})
        a.board.SetWisdomPenPoint(1, p.x, p.y);
    // Of the first arguments used here, 1 adds a point and 0 ends the stroke; 7 does neither, so
    // the stroke keeps three points.
    a.board.SetWisdomPenPoint(7, 0, 0);
    a.board.SetWisdomPenPoint(0, 0, 0);
    auto* stroke = dynamic_cast<CLineEx*>(a.board.Drawing().At(1));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->m_points.size(), 3u);
    EXPECT_EQ(a.board.m_opPoints,
              (std::vector<OpPair>{{0, a.board.m_nLineId}, {10, 10}, {20, 25}, {30, 40}}));
    ASSERT_EQ(a.host.messages.size(), 1u);
    EXPECT_EQ(a.host.messages[0].msg, UM_DRAW_DONE);
    // The collected points are gone after the end, so the next stroke starts empty.
    EXPECT_TRUE(a.board.m_wisdomPoints.empty());
}

TEST_F(BoardHistoryTest, CubeNeedsRoomForItsBackFace) {
    a.board.m_nCanvasHeight = 560;
    // The face ends at x = 110, and 162 is the narrowest width that passes, so this cube needs 52
    // columns to the right for its back face.
    a.board.m_nCanvasWidth = 162;
    EXPECT_TRUE(a.board.FitsCube({10, 100}, {110, 200}));
    a.board.m_nCanvasWidth = 161;
    EXPECT_FALSE(a.board.FitsCube({10, 100}, {110, 200}));
    a.board.m_nCanvasWidth = 800;
    EXPECT_FALSE(a.board.FitsCube({10, 50}, {110, 150}));  // 50 - 52.5 is above the top
    // These two fail at the other borders: a left edge of -1, then a bottom of 561 on a canvas 560
    // high.
    EXPECT_FALSE(a.board.FitsCube({-1, 100}, {110, 200}));
    EXPECT_FALSE(a.board.FitsCube({10, 100}, {110, 561}));
}

TEST_F(BoardHistoryTest, MenuCommandsGoToTheParentWithTheQuestion) {
    a.board.m_nSelTiMu = 2;
    a.board.OnCommand(kCmdMindaxis);
    a.board.OnCommand(kCmdManySolutions);
    // Command 1 is neither of the two above and sends nothing, so exactly two messages are
    // expected, each with the question number 2.
    a.board.OnCommand(1);
    using Msg = BoardHostStandIn::Message;
    EXPECT_EQ(a.host.messages,
              (std::vector<Msg>{{UM_PAGE_PART, 2, 0, true}, {UM_PAGES_DONE, 2, 0, true}}));
}

}  // namespace
}  // namespace crest::ink
