// The stroke rasteriser drawn in parts: a stroke split into pieces, drawn
// band by band, or limited to marked cells leaves each pixel it may write
// as the whole stroke leaves it, and no other pixel changes.

#include <gtest/gtest.h>

#include <QImage>
#include <random>
#include <vector>

#include "drawing/board/cell_mask.h"
#include "stroke_raster.h"

namespace crest::ink {
namespace {

constexpr QRgb kGround = 0xFF8090A0;

QImage Ground() {
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(kGround);
    return img;
}

std::vector<Point> Wander(std::mt19937& rng, int points) {
    std::uniform_int_distribution<int> step(-14, 14);
    std::vector<Point> pts{{200, 150}};
    for (int i = 1; i < points; ++i)
        pts.push_back({pts.back().x + step(rng), pts.back().y + step(rng)});
    return pts;
}

struct Pen {
    int width;
    bool mask;
};

class StrokeRasterTest : public ::testing::TestWithParam<Pen> {};

TEST_P(StrokeRasterTest, PartsOfAStrokeLeaveThePixelsTheWholeStrokeLeaves) {
    std::mt19937 rng(GetParam().width * 7 + GetParam().mask);
    for (int trial = 0; trial < 6; ++trial) {
        const std::vector<Point> pts = Wander(rng, 2 + trial * 17);
        StrokeShape s;
        s.points = pts.data();
        s.count = pts.size();
        s.width = GetParam().width;
        s.rgb = 0x3060C0;
        s.mask = GetParam().mask;
        s.shift = trial % 2 == 0 ? Point{} : Point{15, -40};
        QImage whole = Ground();
        RasterStroke(RasterTarget::Of(whole), s);

        // Pieces in random splits, last to first.
        QImage pieces = Ground();
        std::vector<std::size_t> cuts{0, pts.size() - 1};
        std::uniform_int_distribution<std::size_t> cut(0, pts.size() - 1);
        for (int c = 0; c < 4; ++c) cuts.push_back(cut(rng));
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t c = cuts.size() - 1; c > 0; --c)
            RasterStrokePieces(RasterTarget::Of(pieces), s, cuts[c - 1], cuts[c]);
        EXPECT_EQ(pieces, whole) << "pieces, trial " << trial;

        // Bands of rows, each drawn on its own.
        QImage bands = Ground();
        for (int top = 0; top < 300; top += 37) {
            RasterTarget band = RasterTarget::Of(bands);
            band.area = QRect(0, top, 400, 37);
            RasterStroke(band, s);
        }
        EXPECT_EQ(bands, whole) << "bands, trial " << trial;

        // Marked cells: the stroke's pixels there, the ground elsewhere.
        CellMask cells(QSize(400, 300));
        std::uniform_int_distribution<int> x(0, 399), y(0, 299);
        for (int c = 0; c < 60; ++c) cells.Mark(QRect(x(rng), y(rng), 1, 1));
        QImage limited = Ground();
        RasterTarget target = RasterTarget::Of(limited);
        target.cells = &cells;
        RasterStroke(target, s);
        for (int py = 0; py < 300; ++py)
            for (int px = 0; px < 400; ++px)
                ASSERT_EQ(limited.pixel(px, py),
                          cells.HasPixel(px, py) ? whole.pixel(px, py) : kGround)
                    << "cells, trial " << trial << " at " << px << "," << py;
    }
}

INSTANTIATE_TEST_SUITE_P(Pens, StrokeRasterTest,
                         ::testing::Values(Pen{1, false}, Pen{3, false}, Pen{3, true},
                                           Pen{8, false}, Pen{40, true}, Pen{70, false}));

TEST(CellMaskTest, MarksCellsAndAnswersWhatTheyMeet) {
    CellMask m(QSize(100, 50));
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_TRUE(m.Mark(QRect(20, 5, 3, 3)));     // cell (1, 0)
    EXPECT_FALSE(m.Mark(QRect(17, 1, 2, 2)));    // the same cell again
    EXPECT_TRUE(m.Mark(QRect(95, 40, 50, 50)));  // two columns of cells, cut at the corner
    EXPECT_EQ(m.Bounds(), QRect(16, 0, 84, 50));
    EXPECT_TRUE(m.Meets(QRect(31, 15, 1, 1)));
    EXPECT_FALSE(m.Meets(QRect(32, 0, 10, 10)));
    EXPECT_FALSE(m.Mark(QRect(200, 200, 5, 5)));  // outside
    // The runs cover the cells within the picture, row by row.
    const QRegion expected =
        QRegion(16, 0, 16, 16) + QRegion(80, 32, 20, 16) + QRegion(80, 48, 20, 2);
    EXPECT_TRUE(m.ToRegion().xored(expected).isEmpty());
    m.Clear();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_FALSE(m.Meets(QRect(0, 0, 100, 50)));
}

}  // namespace
}  // namespace crest::ink
