// Undoable clear and move steps: the clear by its number, the move by the
// entity's id.

#include <gtest/gtest.h>

#include "board_stand_in.h"
#include "drawing/board/clear_step.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/move_step.h"
#include "drawing/board/rectangle.h"

namespace crest::ink {
namespace {

// A 10 by 10 box with its top left at (x, 0) and no board. The id is set by hand so that FindById
// can tell the boxes apart.
std::unique_ptr<CRectangle> Box(int id, int x) {
    auto r = std::make_unique<CRectangle>(Point{x, 0}, Point{x + 10, 10}, Point{}, nullptr);
    r->m_nId = id;
    return r;
}

TEST(ClearStepTest, UndoShowsOnlyWhatThatClearHid) {
    // The counter outlives a single test; from 0, the first clear gets number 1, which the last
    // check relies on.
    g_nClearStep = 0;
    CEntityList list;
    list.AddEntity(Box(1, 0));
    ClearStep first;
    first.Execute(list);
    list.AddEntity(Box(2, 20));
    ClearStep second;
    // Box 1 is already hidden and keeps number 1, so undoing this clear brings back box 2 alone.
    second.Execute(list);
    EXPECT_EQ(list.LiveCount(), 0u);
    ASSERT_TRUE(second.Undo(list));
    EXPECT_TRUE(list.FindById(2)->IsLive());
    EXPECT_FALSE(list.FindById(1)->IsLive());
    ASSERT_TRUE(second.Redo(list));
    EXPECT_EQ(list.LiveCount(), 0u);
    EXPECT_EQ(list.FindById(1)->m_nClearStep, 1);
}

TEST(ClearStepTest, ClearOfMoreThanAThousandCannotBeUndone) {
    CEntityList list;
    for (int i = 0; i < 1001; ++i) list.AddEntity(Box(i, i));
    ClearStep step;
    step.Execute(list);
    // GetCount, not LiveCount: past a thousand entities the clear empties the list instead of
    // hiding them, which leaves Undo nothing to show.
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_FALSE(step.Undoable());
    EXPECT_FALSE(step.Undo(list));
}

TEST(MoveStepTest, MovesTheEntityWithThatIdAndBack) {
    testing::BoardStandIn board;
    CEntityList list;
    list.AddEntity(Box(5, 0));
    list.AddEntity(Box(6, 100));
    const MoveStep move(5, {7, -3});
    ASSERT_TRUE(move.Execute(list, &board));
    // The pointer is used again after Undo, since a move changes the entity in place.
    auto* moved = static_cast<CRectangle*>(list.FindById(5));
    EXPECT_EQ(moved->m_pt1, (Point{7, -3}));
    EXPECT_EQ(static_cast<CRectangle*>(list.FindById(6))->m_pt1, (Point{100, 0}));
    ASSERT_TRUE(move.Undo(list, &board));
    EXPECT_EQ(moved->m_pt1, (Point{0, 0}));
    EXPECT_FALSE(MoveStep(99, {1, 1}).Execute(list, &board));
}

}  // namespace
}  // namespace crest::ink
