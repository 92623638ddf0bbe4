// The cached canvas: after every edit of a drawing with entities of every
// class, updating the cache gives the same pixels as a full rebuild, while
// painting only what the edit touched.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "board_stand_in.h"
#include "drawing/board/board_canvas.h"
#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/entity_list.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/fill.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"

namespace crest::ink {
namespace {

using testing::BoardStandIn;

// The colour depends on position, red being x mod 256 and green y mod 256, so a patch restored
// from the wrong place differs from its surroundings: pixel (300, 10) gets red 44 and green 10. A
// shift by an exact multiple of 256 is the one displacement it cannot show.
QImage Background() {
    QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    return img;
}

// Returns the same pointer with its concrete type, so a call can sit inside Add and the test still
// gets a CCube* or CText* to edit later. Ownership does not move here. It compiles just for
// classes with these three members; the check, fill and image entities are added without it.
template <class E>
E* Styled(E* e, gfx::ColorRef colour, int width, bool mask) {
    e->m_crColor = colour;
    e->m_nWidth = width;
    e->m_bMaskPen = mask ? 1 : 0;
    return e;
}

class BoardCanvasTest : public ::testing::Test {
  protected:
    // The background is filled before SetBase runs, because SetBase passes on its address and
    // reads its size.
    void SetUp() override {
        background = Background();
        board.window = QImage(800, 600, QImage::Format_ARGB32_Premultiplied);
        cache.Create(800, 600);
        SetBase(-1, 1);
        list.SetBoard(&board);
    }
    // Grid and serial are kept in the fixture so that ExpectSameAsRebuild can give its reference
    // canvas the same base. A test that changes the base has to come through here, or the two
    // canvases would be built on different ones.
    void SetBase(int grid, std::uint64_t serial) {
        grid_ = grid, serial_ = serial;
        cache.SetBase(&background, serial, background.size(), grid, QRect(0, 0, 800, 600));
    }
    // The list takes ownership through the unique_ptr. The returned pointer owns nothing and stays
    // valid while the list, or a shared_ptr taken back from RemoveHead, holds the entity.
    template <class E>
    E* Add(E* e) {
        e->m_pBoard = &board;
        list.AddEntity(std::unique_ptr<CEntity>(e));
        return e;
    }
    // The cache after the edit, against a canvas rebuilt from scratch.
    void ExpectSameAsRebuild(const std::string& step) {
        // Entity fields are edited directly by the tests, so the cache is told of a change before
        // each Update. The reference is a separate canvas, which leaves cache.LastPaintedCount()
        // describing this Update when the caller reads it. A failed ASSERT leaves this helper
        // alone; the calling test goes on with its next statement.
        cache.EntitiesChanged();
        cache.Update(list, &board);
        BoardCanvas reference;
        reference.Create(800, 600);
        reference.SetBase(&background, serial_, background.size(), grid_, QRect(0, 0, 800, 600));
        reference.Rebuild(list, &board);
        ASSERT_EQ(cache.Image(), reference.Image()) << "after " << step;
    }

    QImage background;
    BoardStandIn board;
    CEntityList list;
    BoardCanvas cache;
    int grid_ = -1;
    std::uint64_t serial_ = 1;
};

TEST_F(BoardCanvasTest, EveryEditLeavesTheSamePixelsAsAFullRebuild) {
    // A drawing with every class, overlapping, copy and mask pens.
    Add(Styled(new CLineEx({{10, 10}, {120, 80}, {200, 30}, {260, 150}}, nullptr),
               gfx::Rgb(255, 0, 0), 5, false));
    auto* rect = Add(Styled(new CRectangle({40, 40}, {180, 160}, {0, 0}, nullptr),
                            gfx::Rgb(0, 0, 255), 3, true));
    Add(Styled(new CCircle({100, 60}, {240, 200}, nullptr), gfx::Rgb(0, 160, 0), 4, false));
    Add(Styled(new CLine({420, 560}, {780, 420}, nullptr), gfx::Rgb(200, 200, 0), 7, true));
    auto* cube = Add(Styled(new CCube({500, 300}, {580, 380}), gfx::Rgb(90, 0, 90), 2, false));
    auto* mark = Add(new CCheck({150, 100}, CCheck::kWrong, nullptr));
    auto* text = Add(Styled(new CText({60, 480}, {200, 540}, "板书 text that wraps over lines"),
                            gfx::Rgb(0, 0, 0), 20, false));
    auto* fill = Add(new CFill({600, 100}, {700, 200}, {}, nullptr));
    fill->SetBlockColor(gfx::Rgb(226, 235, 253));
    auto* polygon = Add(Styled(new CPolygons, gfx::Rgb(255, 128, 0), 3, false));
    polygon->m_vertices = {{550, 40}, {690, 60}, {630, 140}};
    auto* image = Add(new CImageEntity({720, 10}, {760, 50}, nullptr));
    QImage picture(20, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0, 200, 200));
    image->m_pViewer->SetPicture(picture);
    ExpectSameAsRebuild("the first paint");

    // Taken once, after ten entities were added, and not refreshed as steps add or remove some. A
    // partial step therefore has to paint at most nine.
    const std::size_t total = list.LiveCount();
    struct Step {
        const char* name;
        std::function<void()> edit;
        bool partial;  // paints fewer entities than the drawing holds
    };
    // Carries the removed stroke from the undo step to the redo step, so the steps depend on their
    // order. It also keeps the entity alive while it is out of the list.
    std::shared_ptr<CEntity> undone;
    const std::vector<Step> steps = {
        {"a stroke on top",
         [&] {
             Add(Styled(new CLineEx({{600, 150}, {630, 180}, {660, 150}}, nullptr),
                        gfx::Rgb(0, 0, 0), 3, false));
         },
         true},
        {"erasing the rectangle",
         [&] {
             // The point is one pixel inside the rectangle's left edge at x = 40 and between its
             // top and bottom, 40 and 160.
             list.EraseAt({41, 100});
         },
         true},
        {"undoing the erase",
         [&] {
             // The undo is done by hand in two parts: the head entry goes, and the rectangle's own
             // flag is cleared so that the entity already in the list shows again.
             list.RemoveHead();
             rect->m_bErased = 0;
         },
         true},
        {"undoing the newest stroke", [&] { undone = list.RemoveHead(); }, true},
        {"redoing it", [&] { list.AddHead(undone); }, true},
        {"moving the cube",
         [&] {
             // The front face goes from (500, 300)-(580, 380) to (440, 270)-(520, 350). Old and
             // new places overlap, so both the area left and the area taken have to come out
             // right.
             cube->m_pt1 = cube->m_pt1 + Point{-60, -30};
             cube->m_pt2 = cube->m_pt2 + Point{-60, -30};
         },
         true},
        {"moving the mark",
         [&] {
             mark->m_ptPos = {160, 110};
         },
         true},
        {"moving the text",
         [&] {
             text->m_pt1 = {70, 485}, text->m_pt2 = {210, 545};
         },
         true},
        {"clearing", [&] { list.ClearAll(); }, true},
        {"undoing the clear",
         [&] {
             // Bringing back every entity at once may need all of them painted, hence no limit on
             // the count for this step.
             for (const auto& e : list.Nodes()) e->m_nClearStep = 0;
         },
         false},
        {"a new grid", [&] { SetBase(1, serial_); }, false},
        {"a new background",
         [&] {
             // The mirrored picture is assigned to the same object, so the address given to the
             // cache does not change; the serial, going from 1 to 2, is what differs.
             background = background.mirrored(true, false);
             SetBase(grid_, serial_ + 1);
         },
         false},
        {"a rescale",
         [&] {
             // The flag is on for this one Update, after the whole canvas was invalidated. The
             // comparison that follows runs with it off for both canvases, so it checks the
             // picture left once the scaling pass is over.
             for (const auto& e : list.Nodes()) e->m_fScaleX = 0.5f, e->m_fScaleY = 0.75f;
             board.rescale = true;
             cache.InvalidateAll();
             cache.Update(list, &board);
             board.rescale = false;
         },
         false},
    };
    for (const Step& s : steps) {
        s.edit();
        ExpectSameAsRebuild(s.name);
        // The count is read after ExpectSameAsRebuild, whose Update on the cache set it. Steps
        // marked false have their pixels checked but not their count.
        if (s.partial) {
            EXPECT_LT(cache.LastPaintedCount(), total) << s.name;
        }
    }
}

TEST_F(BoardCanvasTest, AStrokeOnTopPaintsOnlyItselfAndReportsItsArea) {
    // These lines run under the later stroke: the one for i = 14 goes from (98, 0) to (118, 290)
    // and passes x = 105 near y = 100. A count of one then means that crossing older strokes did
    // not cause them to be painted again.
    for (int i = 0; i < 50; ++i)
        Add(Styled(new CLineEx({{i * 7, 0}, {i * 7 + 20, 290}}, nullptr), gfx::Rgb(0, 0, 255), 3,
                   false));
    // Paints the fifty strokes first, so that the next count covers the added one alone.
    cache.Update(list, &board);
    Add(Styled(new CLineEx({{100, 100}, {140, 120}}, nullptr), gfx::Rgb(255, 0, 0), 3, false));
    cache.EntitiesChanged();
    const QRegion changed = cache.Update(list, &board);
    EXPECT_EQ(cache.LastPaintedCount(), 1u);
    EXPECT_TRUE(changed.boundingRect().contains(QRect(100, 100, 40, 20)));
    // The stroke is 40 wide, which leaves less than 20 pixels for the pen and any margin on both
    // sides together.
    EXPECT_LT(changed.boundingRect().width(), 60);
    // Nothing changed: nothing is painted.
    cache.EntitiesChanged();
    EXPECT_TRUE(cache.Update(list, &board).isEmpty());
}

// A crowded canvas keeps checkpoints, and every edit, whether above them,
// below them or across them, still leaves what a full rebuild leaves.
TEST_F(BoardCanvasTest, EditsOfACrowdedCanvasAcrossItsCheckpoints) {
    // The fixed seed gives the same drawing on each run with the same standard library, so a
    // failing step can be repeated.
    std::mt19937 rng(21);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599), step(-8, 8), width(1, 6);
    std::vector<CLineEx*> strokes;
    // A stroke is a random walk of 100 points, each at most 8 pixels from the last on either axis.
    // Only the start is sure to be on the canvas; the walk may leave it.
    auto stroke = [&] {
        std::vector<Point> pts{{x(rng), y(rng)}};
        for (int i = 1; i < 100; ++i)
            pts.push_back({pts.back().x + step(rng), pts.back().y + step(rng)});
        // The size is read before the new stroke is pushed, so strokes 0, 5, 10 and so on get the
        // mask pen.
        strokes.push_back(Add(Styled(new CLineEx(pts, nullptr), rng() & 0xFFFFFF, width(rng),
                                     strokes.size() % 5 == 0)));
    };
    for (int i = 0; i < 1200; ++i) stroke();
    // The text and the mark go in between the two batches, so that later steps edit them with well
    // over a thousand strokes on top.
    auto* text = Add(Styled(new CText({100, 100}, {400, 160}, "under the strokes"),
                            gfx::Rgb(0, 0, 0), 20, false));
    auto* mark = Add(new CCheck({300, 300}, CCheck::kRight, nullptr));
    for (int i = 0; i < 1300; ++i) stroke();
    ExpectSameAsRebuild("the first paint");
    // Without a checkpoint the steps below would pass without testing what they are for, so the
    // test stops here.
    ASSERT_FALSE(cache.CheckpointCounts().empty());
    // With 2502 entities added, total / 4 is 625, the count each single undo must stay under.
    const std::size_t total = list.LiveCount();

    std::vector<std::shared_ptr<CEntity>> undone;
    // Removed entities are pushed newest first, so the back of the vector is the next one to redo.
    // Holding them also keeps the raw pointers in strokes valid.
    auto undo = [&](int n) {
        for (int i = 0; i < n; ++i) {
            undone.push_back(list.RemoveHead());
            ExpectSameAsRebuild("undo " + std::to_string(undone.size()));
            ASSERT_LT(cache.LastPaintedCount(), total / 4);
        }
    };
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    const std::vector<Step> steps = {
        {"strokes on top, past another checkpoint",
         [&] {
             for (int i = 0; i < 700; ++i) stroke();
         }},
        {"undoing the newest strokes", [&] { undo(3); }},
        {"redoing one",
         [&] {
             list.AddHead(undone.back());
             undone.pop_back();
         }},
        {"undoing across the newest checkpoint",
         [&] {
             // Each round removes 19 strokes unchecked and one checked, 800 in all. Of the 700
             // added above, 698 are left by then, so the last 102 removals reach into the second
             // batch.
             for (int i = 0; i < 40; ++i) {
                 for (int k = 0; k < 19; ++k) undone.push_back(list.RemoveHead());
                 undo(1);
             }
         }},
        {"erasing a stroke far below",
         [&] {
             // Which entity EraseAt picks among crowded strokes is not asserted; the two canvases
             // have to agree on the result.
             list.EraseAt(strokes[40]->m_points[50] + Point{5, 5});
         }},
        {"erasing one near the top",
         [&] {
             list.EraseAt(strokes[1900]->m_points[50] + Point{5, 5});
         }},
        {"moving a stroke below the checkpoints",
         [&] {
             // The points are shifted in place, so the bounds must be computed again to describe
             // the new position.
             for (Point& p : strokes[100]->m_points) p = p + Point{30, 20};
             strokes[100]->RecomputeBounds();
         }},
        {"the text edited in place",
         [&] {
             // The area is measured while the old words are still there. The corners stay the same
             // in this edit, so the cache is told explicitly which area to paint again.
             const Rect before = PaintedArea(*text);
             text->m_strText = "other words";
             cache.Damage(QRect(before.left, before.top, before.Width(), before.Height()));
             cache.Damage(QRect(before.left, before.top, before.Width(), before.Height()));
         }},
        {"the mark moved under the strokes",
         [&] {
             mark->m_ptPos = {320, 310};
         }},
        {"strokes on top again",
         [&] {
             for (int i = 0; i < 300; ++i) stroke();
         }},
        // More entities than a clear can take back: they are deleted.
        {"clearing", [&] { list.ClearAll(); }},
    };
    for (const Step& s : steps) {
        s.edit();
        ExpectSameAsRebuild(s.name);
    }
}

}  // namespace
}  // namespace crest::ink
