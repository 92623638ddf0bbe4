// The entity list: selection through HitTest, the positions it reports, the
// eraser's second references, the undoable clear and the single deletion.

#include <gtest/gtest.h>

#include "board_stand_in.h"
#include "drawing/board/check.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/entity_list.h"
#include "drawing/board/fill.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/rectangle.h"

namespace crest::ink {
namespace {

using testing::BoardStandIn;

// The tests read two process-wide counters, so SetUp resets them before each test; otherwise
// results would depend on which test ran earlier.
class EntityListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_nClearStep = 0;
        g_nEraseProbe = -1;
        list.SetBoard(&board);
    }
    // A 20 x 20 rectangle at (x, y), id `id`.
    CRectangle* AddBox(int x, int y, int id) {
        // The list takes ownership. The returned pointer is for inspection and stays valid until
        // the list deletes the entity.
        auto r = std::make_unique<CRectangle>(Point{x, y}, Point{x + 20, y + 20}, Point{}, &board);
        r->m_nId = id;
        CRectangle* raw = r.get();
        list.AddEntity(std::move(r));
        return raw;
    }
    // The notice carries the position of the picked entity in wParam; other messages are left out.
    std::vector<std::uintptr_t> PickedPositions() const {
        std::vector<std::uintptr_t> out;
        for (const auto& s : board.sent)
            if (s.msg == UM_ENTITY_PICKED) out.push_back(s.wParam);
        return out;
    }

    // Declared before the list, so it is destroyed after it: the list and its entities keep
    // pointers to this board.
    BoardStandIn board;
    CEntityList list;
};

// The selection is set to an entity outside the list to make a change visible. With an empty list
// HitTest returns before it touches the selection, unlike a miss on a filled list, which clears
// it.
TEST_F(EntityListTest, HitTestOnEmptyListSendsNothingAndKeepsSelection) {
    CRectangle outside({0, 0}, {5, 5}, {}, &board);
    list.m_pSelected = &outside;
    EXPECT_EQ(list.HitTest({10, 10}, true, false), 0u);
    EXPECT_TRUE(board.sent.empty());
    EXPECT_EQ(list.m_pSelected, &outside);
}

// The boxes overlap, and (110, 110) lies in both, so the newest wins. The newer box with its 3
// pixel margin starts at 102, so (101, 101) reaches the older one at position 2.
TEST_F(EntityListTest, HitSelectsNewestAndMissClearsSelection) {
    CRectangle* older = AddBox(100, 100, 1);
    CRectangle* newer = AddBox(105, 105, 2);
    EXPECT_EQ(list.HitTest({110, 110}, true, false), 1u);
    EXPECT_EQ(list.m_pSelected, newer);
    EXPECT_EQ(list.HitTest({101, 101}, true, false), 2u);
    EXPECT_EQ(list.m_pSelected, older);
    // The old selection was drawn in dmNormal: its area was invalidated.
    ASSERT_FALSE(board.invalidated.empty());
    EXPECT_TRUE(board.invalidated.back().erase);
    EXPECT_EQ(list.HitTest({500, 500}, true, false), 0u);
    EXPECT_EQ(list.m_pSelected, nullptr);
    // Three calls but two notices: a miss clears the selection without sending a position.
    EXPECT_EQ(PickedPositions(), (std::vector<std::uintptr_t>{1, 2}));
}

// The newest box is position 1, so box 2 starts at position 2. Erasing box 3 puts a second
// reference to it at the head and leaves its old node in place; the order becomes 3, 3, 2, 1 and
// box 2 moves to position 3.
TEST_F(EntityListTest, PositionsCountErasedHiddenAndSecondReferences) {
    AddBox(0, 0, 1);
    AddBox(100, 0, 2);
    AddBox(200, 0, 3);  // newest, position 1
    EXPECT_EQ(list.HitTest({105, 5}, true, false), 2u);
    ASSERT_TRUE(list.EraseAt({205, 5}));  // erase the newest
    EXPECT_EQ(list.GetCount(), 4u);
    // The second reference stands at the head, the erased node still counts.
    EXPECT_EQ(list.HitTest({105, 5}, true, false), 3u);
    EXPECT_EQ(list.HitTest({205, 5}, true, false), 0u);
}

TEST_F(EntityListTest, FillBlockIsNeverHitErasedOrFilled) {
    auto fill = std::make_unique<CFill>(Point{0, 0}, Point{100, 100}, Point{}, &board);
    CFill* raw = fill.get();
    list.AddEntity(std::move(fill));
    EXPECT_EQ(list.HitTest({50, 50}, true, false), 0u);
    EXPECT_EQ(list.FillAt({50, 50}, 0x0000FF), 0u);
    EXPECT_EQ(raw->m_crFill, 0xFFFFFFu);
    // True although nothing was erased: the result says that the list had entries, not that one
    // was hit. The block still counts as tested.
    EXPECT_TRUE(list.EraseAt({50, 50}));
    EXPECT_EQ(raw->m_bErased, 0);
    EXPECT_EQ(g_nEraseProbe, 1);
}

TEST_F(EntityListTest, FillAtColoursTheHitShapeAndRepaints) {
    CRectangle* box = AddBox(10, 10, 1);
    EXPECT_EQ(list.FillAt({15, 15}, 0x00FF00), 1u);
    EXPECT_EQ(box->m_crFill, 0x00FF00u);
    EXPECT_TRUE(board.invalidated.back().whole);
}

// An empty list gives false and leaves the counter alone. Otherwise testing runs from the newest:
// box 3 misses, box 2 is hit, so the counter is 2. The later miss tests boxes 1 and 3, again 2,
// because erased entities are not counted.
TEST_F(EntityListTest, EraseAtProbesLiveEntitiesAndUnselects) {
    EXPECT_FALSE(list.EraseAt({0, 0}));
    EXPECT_EQ(g_nEraseProbe, -1);
    AddBox(0, 0, 1);
    CRectangle* target = AddBox(100, 0, 2);
    AddBox(200, 0, 3);
    list.m_pSelected = target;
    EXPECT_TRUE(list.EraseAt({105, 5}));
    EXPECT_EQ(g_nEraseProbe, 2);
    EXPECT_EQ(target->m_bErased, 1);
    EXPECT_EQ(list.m_pSelected, nullptr);
    EXPECT_EQ(list.At(1), target);
    EXPECT_TRUE(list.EraseAt({900, 900}));  // no hit: the probe counts every live entity
    EXPECT_EQ(g_nEraseProbe, 2);
}

// Up to 1000 nodes are kept and stamped with the clear step, which hides them. The node added
// afterwards makes 1001, and the next clear deletes the whole list instead.
TEST_F(EntityListTest, ClearAllStampsUpToAThousandNodesAndDeletesBeyond) {
    for (int i = 0; i < 1000; ++i) AddBox(i, 0, i + 1);
    list.ClearAll();
    EXPECT_EQ(list.GetCount(), 1000u);
    EXPECT_EQ(list.LiveCount(), 0u);
    EXPECT_EQ(list.At(1000)->m_nClearStep, 1);
    AddBox(0, 0, 1001);
    list.ClearAll();
    EXPECT_EQ(list.GetCount(), 0u);
}

// The stamp tells which clear hid an entity, so the second clear must not overwrite the 1 that the
// first one left.
TEST_F(EntityListTest, SecondClearStampsOnlyWhatCameAfterTheFirst) {
    CRectangle* first = AddBox(0, 0, 1);
    list.ClearAll();
    CRectangle* second = AddBox(50, 0, 2);
    list.ClearAll();
    EXPECT_EQ(first->m_nClearStep, 1);
    EXPECT_EQ(second->m_nClearStep, 2);
    EXPECT_EQ(list.HitTest({55, 5}, true, false), 0u);
}

TEST_F(EntityListTest, RemoveAllDeletesAnErasedEntityOnce) {
    AddBox(0, 0, 1);
    list.EraseAt({5, 5});
    // A weak reference does not keep the entity alive. It expires only when both list nodes, which
    // share the erased entity, have let go of it.
    std::weak_ptr<CEntity> watch = list.Nodes().front();
    ASSERT_EQ(list.GetCount(), 2u);
    list.RemoveAllEntities();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.m_pSelected, nullptr);
}

// The lookup also covers entities hidden by a clear, so an id stays taken while its node exists.
// An empty list has no id, not even 0.
TEST_F(EntityListTest, HasIdSeesEveryNode) {
    EXPECT_FALSE(list.HasId(0));
    AddBox(0, 0, 7);
    list.ClearAll();
    EXPECT_TRUE(list.HasId(7));
    EXPECT_FALSE(list.HasId(8));
    EXPECT_NE(list.FindById(7), nullptr);
}

// The box is added at the head, so it is position 1 and the null entry comes after it. Once the
// box is hidden, the eraser walks over both and counts neither, yet still reports true.
TEST_F(EntityListTest, NullEntriesAreSkipped) {
    list.AppendEntity(nullptr);
    AddBox(0, 0, 1);
    EXPECT_EQ(list.HitTest({5, 5}, true, false), 1u);
    list.ClearAll();
    EXPECT_TRUE(list.EraseAt({5, 5}));
    EXPECT_EQ(g_nEraseProbe, 0);
    list.RemoveAllEntities();
}

}  // namespace
}  // namespace crest::ink

namespace crest::ink {
namespace {

// The eraser over a drawing of a fill block, a stroke, a mark, a hidden box
// and a box (newest last): which entity goes, and how many it tested.
struct EraseCase {
    Point pt;
    int erasedId;  // 0: none
    int probed;
};

class EraseTable : public ::testing::TestWithParam<EraseCase> {};

// Nodes are added oldest first, so the eraser meets them in the order 5, 4, 3, 2, 1.
TEST_P(EraseTable, ErasesTheNewestLiveEntityUnderThePointer) {
    const EraseCase& c = GetParam();
    BoardStandIn board;
    CEntityList list;
    list.SetBoard(&board);
    auto add = [&](std::unique_ptr<CEntity> e, int id) {
        e->m_nId = id;
        list.AddEntity(std::move(e));
    };
    add(std::make_unique<CFill>(Point{0, 0}, Point{400, 400}, Point{}, &board), 1);
    add(std::make_unique<CLineEx>(std::vector<Point>{{100, 100}, {200, 100}}, &board), 2);
    add(std::make_unique<CCheck>(Point{150, 95}, 0, &board), 3);
    add(std::make_unique<CRectangle>(Point{300, 300}, Point{350, 350}, Point{}, &board), 4);
    // Box 4 is the newest at this moment, so position 1 is the one to hide. This must happen
    // before box 5 is added.
    list.At(1)->m_nClearStep = 1;
    add(std::make_unique<CRectangle>(Point{290, 290}, Point{320, 320}, Point{}, &board), 5);
    g_nEraseProbe = -1;
    ASSERT_TRUE(list.EraseAt(c.pt));
    EXPECT_EQ(g_nEraseProbe, c.probed);
    // An erased entity gains a second node at the head, which makes 6; a miss leaves the 5 nodes
    // as they were.
    const std::size_t expectedNodes = c.erasedId ? 6u : 5u;
    ASSERT_EQ(list.GetCount(), expectedNodes);
    if (c.erasedId != 0) {
        EXPECT_EQ(list.At(1)->m_nId, c.erasedId);
        EXPECT_EQ(list.At(1)->m_bErased, 1);
        EXPECT_TRUE(board.invalidated.back().whole);
    }
}

// The hidden box 4 is passed over without counting, so the tested order is 5, 3, 2, 1. At (160,
// 100) box 5 misses and the mark is hit, giving 2; at (340, 340) the four live entities miss,
// giving 4.
INSTANTIATE_TEST_SUITE_P(
    Points, EraseTable,
    ::testing::Values(EraseCase{{310, 310}, 5, 1},  // the newest box
                      EraseCase{{340, 340}, 0, 4},  // only the hidden box is there
                      EraseCase{{160, 100}, 3, 2},  // the mark over the stroke
                      EraseCase{{120, 104}, 2, 3},  // the stroke, its hit area moved by 5
                      EraseCase{{50, 50}, 0, 4}));  // the fill block is never erased

}  // namespace
}  // namespace crest::ink
