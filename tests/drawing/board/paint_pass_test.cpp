// The paint pass: thousands of strokes (enough for the pass to share their
// steps and bands out to several threads) drawn with entities of other
// kinds between them leave the picture that painting each entity in turn
// leaves; shifted by a page too, and limited to marked cells.

#include <gtest/gtest.h>

#include <random>

#include "board_stand_in.h"
#include "drawing/board/cell_mask.h"
#include "drawing/board/check.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"
#include "paint_pass.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

using testing::BoardStandIn;

// The colour changes with the position, so a pixel that is left out, shifted or painted without
// need is likely to differ from the reference.
QImage Ground() {
    QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    return img;
}

// The area is cut to the 800 x 600 target, as strokes may start up to 20 pixels outside it and
// wander further. One that lies wholly outside gives an empty rectangle.
QRect AreaOf(CEntity& e) {
    const Rect r = PaintedArea(e);
    return QRect(r.left, r.top, r.Width(), r.Height()) & QRect(0, 0, 800, 600);
}

class PaintPassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixed seed gives both tests the same strokes. Reordering the draws from rng below
        // changes the whole scene.
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> x(-20, 820), y(-20, 620), step(-9, 9), width(1, 9);
        for (int s = 0; s < 3000; ++s) {
            std::vector<Point> pts{{x(rng), y(rng)}};
            for (int i = 1; i < 200; ++i)
                pts.push_back({pts.back().x + step(rng), pts.back().y + step(rng)});
            auto stroke = std::make_unique<CLineEx>(pts, &board);
            stroke->m_nWidth = width(rng);
            stroke->m_crColor = rng() & 0xFFFFFF;
            stroke->m_bMaskPen = s % 4 == 0;
            Keep(std::move(stroke));
            // Other kinds split the strokes into runs.
            if (s == 300)
                Keep(std::make_unique<CText>(Point{40, 40}, Point{300, 120}, "板书 words"));
            // The text follows 301 strokes, this mark ends a run of 2500, the rectangle one of 100
            // and the line one of 50, and 49 strokes come last. Long and short runs are thus both
            // covered.
            if (s == 2800) {
                auto mark = std::make_unique<CCheck>(Point{400, 300}, CCheck::kWrong, &board);
                mark->m_nSize = 30;
                Keep(std::move(mark));
            }
            if (s == 2900) {
                auto rect =
                    std::make_unique<CRectangle>(Point{100, 350}, Point{500, 580}, Point{}, &board);
                rect->m_nWidth = 5;
                rect->m_bMaskPen = 1;
                Keep(std::move(rect));
            }
            if (s == 2950) Keep(std::make_unique<CLine>(Point{0, 0}, Point{799, 599}, &board));
        }
    }
    // The order of the calls is the painting order. The board is set here for every entity,
    // because the text is built without one.
    void Keep(std::unique_ptr<CEntity> e) {
        e->m_pBoard = &board;
        entities.push_back(std::move(e));
    }
    void Shift(float dy) {
        for (auto& e : entities) e->m_fShiftY = dy;
    }
    QImage OneByOne() {
        QImage img = Ground();
        gfx::Canvas dc(&img);
        for (auto& e : entities) e->Draw(&board, &dc, dmRefresh);
        return img;
    }
    // The areas are worked out anew on each call, so Shift has to come first. The pointers are
    // borrowed from the entities list, which must outlive the pass.
    std::vector<PassEntity> Pass() {
        std::vector<PassEntity> pass;
        for (auto& e : entities) pass.push_back({e.get(), AreaOf(*e)});
        return pass;
    }

    // Declared before the entities so that it is destroyed after them, as they hold pointers to
    // it.
    BoardStandIn board;
    std::vector<std::unique_ptr<CEntity>> entities;
};

TEST_F(PaintPassTest, LeavesWhatPaintingEachEntityInTurnLeaves) {
    for (const float shift : {0.0f, -150.0f}) {
        // Page mode goes with the shifted round only, and it is set before either picture is
        // drawn, so both are made under the same state.
        board.pageMode = shift != 0.0f;
        Shift(shift);
        const QImage reference = OneByOne();
        QImage passed = Ground();
        RunPaintPass(passed, Pass(), &board);
        EXPECT_EQ(passed, reference) << "shift " << shift;
    }
}

TEST_F(PaintPassTest, LimitedToCellsChangesThemAlone) {
    const QImage reference = OneByOne();
    CellMask cells(QSize(800, 600));
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599);
    // A rectangle may reach past the edge, for example from x = 799 to 838, so marking also has to
    // cope with parts outside the mask.
    for (int c = 0; c < 300; ++c) cells.Mark(QRect(x(rng), y(rng), 40, 8));
    // The other kinds are painted whole within the cells.
    for (auto& e : entities)
        if (dynamic_cast<CLineEx*>(e.get()) == nullptr && dynamic_cast<CLine*>(e.get()) == nullptr)
            cells.Mark(AreaOf(*e));
    QImage passed = Ground();
    RunPaintPass(passed, Pass(), &board, &cells);
    const QImage ground = Ground();
    // HasPixel decides what to expect, not the marked rectangles, so the check holds even where
    // marking covers more than was asked. Pixels in the cells must match the full painting and the
    // others must still be ground.
    for (int py = 0; py < 600; ++py)
        for (int px = 0; px < 800; ++px)
            ASSERT_EQ(passed.pixel(px, py),
                      cells.HasPixel(px, py) ? reference.pixel(px, py) : ground.pixel(px, py))
                << px << "," << py;
}

}  // namespace
}  // namespace crest::ink
