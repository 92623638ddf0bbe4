// The page strip painter: pictures and questions in order with their bands,
// page-turn mode without them, the entities over the strip at the scroll
// position; nothing for an empty strip, the bare backdrop for one too big
// to make.

#include <gtest/gtest.h>

#include "board_host_stand_in.h"
#include "drawing/board/board_colours.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/paint_board.h"
#include "harness/temp_dir.h"
#include "platform/gfx/canvas.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

using testing::BoardHostStandIn;

QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
const QRgb kBackdrop = gfx::ToQColor(kPageBackdrop).rgb() & 0xFFFFFF;
const QRgb kKey = gfx::ToQColor(kColourKey).rgb() & 0xFFFFFF;

std::unique_ptr<PICTUREPAGE> PicturePage(QColor colour, int w, int h) {
    auto page = std::make_unique<PICTUREPAGE>();
    page->pImage = std::make_unique<QImage>(w, h, QImage::Format_ARGB32_Premultiplied);
    page->pImage->fill(colour);
    page->nWidth = page->nShowWidth = w;
    page->nHeight = page->nShowHeight = h;
    return page;
}

class PagePainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.client = {300, 400};
        board =
            std::make_unique<PaintBoard>(host, BoardFolders{data.path(), proc::ProgramFolder()});
        board->OnInitDialog();
        board->m_bPageMode = true;
    }
    // Pictures A (red) and B (green), then a question page.
    void ThreePages() {
        board->m_pageList.push_back(PicturePage(Qt::red, 200, 100));
        board->m_pageList.push_back(PicturePage(Qt::green, 200, 100));
        auto question = std::make_unique<PICTUREPAGE>();
        question->bTiMu = true;
        question->nShowHeight = 80;
        board->m_pageList.push_back(std::move(question));
        for (auto& p : board->m_pageList) board->m_currentshowarray.push_back(p.get());
        board->m_nContentWidth = 200;
        board->m_nShowHeight = 290;
    }

    harness::TempDir data{"pages"};
    BoardHostStandIn host;
    std::unique_ptr<PaintBoard> board;
};

TEST_F(PagePainterTest, PicturesAndQuestionsStackWithBandsBetweenPictures) {
    ThreePages();
    board->OnPaint();
    const QImage& shown = board->Frame();
    EXPECT_EQ(Rgb(shown, 150, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(shown, 150, 99), 0xFF0000u);
    // Pictures are centred; the strip around them is white.
    EXPECT_EQ(Rgb(shown, 49, 50), 0xFFFFFFu);
    EXPECT_EQ(Rgb(shown, 50, 50), 0xFF0000u);
    // A band across the whole width below each picture but the last page.
    for (int y : {100, 104, 205, 209}) EXPECT_EQ(Rgb(shown, 5, y), kBackdrop) << y;
    EXPECT_EQ(Rgb(shown, 150, 105), 0x00FF00u);
    EXPECT_EQ(Rgb(shown, 150, 204), 0x00FF00u);
    // The question page (nothing laid out) is white, and so is the strip below.
    EXPECT_EQ(Rgb(shown, 150, 250), 0xFFFFFFu);
    EXPECT_EQ(Rgb(shown, 150, 399), 0xFFFFFFu);
}

TEST_F(PagePainterTest, PageTurnModeLeavesNoBands) {
    ThreePages();
    board->m_bPPT = true;
    board->OnPaint();
    EXPECT_EQ(Rgb(board->Frame(), 150, 99), 0xFF0000u);
    EXPECT_EQ(Rgb(board->Frame(), 150, 100), 0x00FF00u);
    EXPECT_EQ(Rgb(board->Frame(), 150, 199), 0x00FF00u);
}

TEST_F(PagePainterTest, EntitiesFollowTheScrollPosition) {
    ThreePages();
    board->m_nScrollY = 50;
    board->m_nTopOffset = 50;
    board->m_nShowHeight = 450;
    auto stroke = std::make_unique<CLineEx>(std::vector<Point>{{60, 120}, {240, 120}}, board.get());
    stroke->m_crColor = gfx::Rgb(0, 0, 255);
    stroke->m_nWidth = 3;
    board->Drawing().AddEntity(std::move(stroke));
    board->OnPaint();
    const QImage& shown = board->Frame();
    // The strip from y 50: the red page ends at 49, its band follows.
    EXPECT_EQ(Rgb(shown, 150, 49), 0xFF0000u);
    EXPECT_EQ(Rgb(shown, 5, 50), kBackdrop);
    // The stroke at board y 120 shows 50 px up.
    EXPECT_EQ(Rgb(shown, 150, 70), 0x0000FFu);
}

TEST_F(PagePainterTest, NothingForAnEmptyStripAndTheBackdropForOneTooBigToMake) {
    board->OnPaint();
    EXPECT_EQ(Rgb(board->Frame(), 150, 200), kKey);

    std::vector<std::string> trace;
    SetDebugTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    board->m_pageList.push_back(PicturePage(Qt::red, 200, 100));
    board->m_pageList[0]->nShowHeight = 100'000'000;
    board->m_currentshowarray = {board->m_pageList[0].get()};
    board->m_nShowHeight = 100'000'000;
    board->m_fZoom = 0.2f;  // no zoom step left to back off with
    QImage whole(300, 400, QImage::Format_ARGB32_Premultiplied);
    gfx::Canvas dc(&whole);
    board->PaintPages(dc, QRect(0, 0, 300, 400));
    SetDebugTraceSink(nullptr);
    // The whole strip's picture cannot be made: only the backdrop laid first.
    EXPECT_EQ(Rgb(whole, 150, 50), kBackdrop);
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "CreateCompatibleBitmap fail(width=300,height=100000000)."),
              trace.end());
    // The board's view draws only the rows it shows.
    board->OnPaint();
    EXPECT_EQ(Rgb(board->Frame(), 150, 50), 0xFF0000u);
}

}  // namespace
}  // namespace crest::ink
