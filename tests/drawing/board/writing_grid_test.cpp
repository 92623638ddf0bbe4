// The writing grids: how many strokes of which kind each mode lays over a
// client area, and that they land in the grid colour.

#include <gtest/gtest.h>

#include "drawing/board/board_colours.h"
#include "drawing/board/writing_grid.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

struct GridCase {
    int mode;
    QSize client;
    int frames;  // cell borders
    int lines;   // everything else
};

class WritingGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(WritingGrids, LayTheirPattern) {
    const GridCase& c = GetParam();
    int frames = 0, lines = 0;
    for (const GridStroke& s : WritingGridStrokes(c.mode, QRect(QPoint(0, 0), c.client)))
        (s.kind == GridStroke::kFrame ? frames : lines)++;
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WritingGrids,
    ::testing::Values(GridCase{0, {800, 400}, 0, 6},     // lines at 80 .. 480
                      GridCase{0, {800, 79}, 0, 1},      //
                      GridCase{1, {800, 560}, 15, 30},   // 5 x 3 cells, two guides each
                      GridCase{2, {800, 560}, 15, 60},   // and both diagonals
                      GridCase{3, {800, 560}, 18, 90},   // 800 / 160 + 1 by 560 / 220 + 1
                      GridCase{4, {800, 560}, 15, 105},  // 800 / 200 + 1 by 560 / 260 + 1
                      GridCase{5, {800, 560}, 0, 24},    // six four-line bands
                      GridCase{-1, {800, 560}, 0, 0}, GridCase{6, {800, 560}, 0, 0}));

TEST(WritingGridTest, RuledLinesAreTwoPixelsOfTheGridColour) {
    QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    gfx::Canvas dc(&img);
    DrawWritingGrid(0, img.rect(), dc);
    const QRgb grid = gfx::ToQColor(kWritingGridColour).rgb();
    int rows = 0;
    for (int y = 0; y < 200; ++y)
        if (img.pixel(100, y) == grid) ++rows;
    EXPECT_EQ(rows, 4);  // two lines, 80 and 160, two pixels each
    EXPECT_EQ(img.pixel(100, 40), QColor(Qt::white).rgb());
}

TEST(WritingGridTest, CellGuidesOfModeThreeSitOnTheCell) {
    const std::vector<GridStroke> strokes = WritingGridStrokes(3, QRect(0, 0, 100, 100));
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes[0].kind, GridStroke::kFrame);
    EXPECT_EQ(strokes[0].to, QPoint(200, 260));
    EXPECT_EQ(strokes[0].width, 3);
    // Three pinyin lines, the dashed centre line from 60 down, the dashed middle at 160.
    EXPECT_EQ(strokes[1].from.y(), 20);
    EXPECT_EQ(strokes[3].from.y(), 60);
    EXPECT_EQ(strokes[4].from, QPoint(100, 60));
    EXPECT_TRUE(strokes[4].dashed);
    EXPECT_EQ(strokes[5].from.y(), 160);
}

}  // namespace
}  // namespace crest::ink
