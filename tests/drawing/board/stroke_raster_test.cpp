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

// Strokes taken newest first leave the marked cells as painting them oldest
// first leaves them, copy and mask pens mixed, with pixels no stroke covers.
TEST(FrontToBackTest, NewestFirstLeavesWhatOldestFirstLeaves) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> width(1, 12);
    std::vector<std::vector<Point>> paths;
    std::vector<StrokeShape> strokes;
    for (int i = 0; i < 300; ++i) paths.push_back(Wander(rng, 2 + i % 40));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        StrokeShape s;
        s.points = paths[i].data();
        s.count = paths[i].size();
        s.width = width(rng);
        s.rgb = rng() & 0xFFFFFF;
        s.mask = i % 3 == 0;
        s.shift = {static_cast<int>(i % 7) * 9 - 30, static_cast<int>(i % 5) * 11 - 20};
        strokes.push_back(s);
    }
    CellMask cells(QSize(400, 300));
    std::uniform_int_distribution<int> x(0, 399), y(0, 299);
    for (int c = 0; c < 90; ++c) cells.Mark(QRect(x(rng), y(rng), 30, 6));
    cells.Freeze();

    QImage oldestFirst = Ground();
    RasterTarget target = RasterTarget::Of(oldestFirst);
    target.cells = &cells;
    target.area &= cells.Bounds();
    for (const StrokeShape& s : strokes) RasterStroke(target, s);

    QImage newestFirst = Ground();
    FrontToBack front(newestFirst, cells);
    for (std::size_t i = strokes.size(); i-- > 0;) {
        const std::vector<QRect> boxes = GroupBoxes(strokes[i]);
        front.Stroke(strokes[i], boxes.data());
    }
    EXPECT_TRUE(front.Open()) << "some pixels under no copy pen";
    front.Finish();
    EXPECT_EQ(newestFirst, oldestFirst);
}

TEST(CellMaskTest, MarksCellsAndAnswersWhatTheyMeet) {
    constexpr int c = CellMask::kCell;
    CellMask m(QSize(12 * c + 4, 6 * c + 2));
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_TRUE(m.Mark(QRect(2 * c + 1, 1, 3, 3)));  // cell (2, 0)
    EXPECT_FALSE(m.Mark(QRect(2 * c, 0, 2, 2)));     // the same cell again
    // Two columns and two rows of cells, cut at the picture's corner.
    EXPECT_TRUE(m.Mark(QRect(11 * c + 1, 5 * c + 1, 50 * c, 50 * c)));
    EXPECT_EQ(m.Bounds(), QRect(2 * c, 0, 10 * c + 4, 6 * c + 2));
    EXPECT_TRUE(m.Meets(QRect(3 * c - 1, c - 1, 1, 1)));
    EXPECT_FALSE(m.Meets(QRect(3 * c, 0, c, c)));
    EXPECT_FALSE(m.Mark(QRect(200 * c, 200 * c, 5, 5)));  // outside
    // The runs cover the cells within the picture, row by row.
    const QRegion expected = QRegion(2 * c, 0, c, c) + QRegion(11 * c, 5 * c, c + 4, c) +
                             QRegion(11 * c, 6 * c, c + 4, 2);
    EXPECT_TRUE(m.ToRegion().xored(expected).isEmpty());
    // Frozen, the counts answer the same, and what is marked wholly.
    for (bool frozen : {false, true}) {
        if (frozen) m.Freeze();
        EXPECT_TRUE(m.Meets(QRect(2 * c, 0, c, c))) << frozen;
        EXPECT_TRUE(m.Covers(QRect(2 * c + 2, 2, 4, 4))) << frozen;
        EXPECT_FALSE(m.Covers(QRect(2 * c, 0, 2 * c, c))) << frozen;
        EXPECT_EQ(m.CoverOf(QRect(0, 0, c, c)), CellMask::Cover::kNone) << frozen;
        EXPECT_EQ(m.CoverOf(QRect(c, 0, 2 * c, c)), CellMask::Cover::kPart) << frozen;
        EXPECT_EQ(m.CoverOf(QRect(11 * c, 5 * c, 8 * c, 8 * c)), CellMask::Cover::kAll) << frozen;
    }
    m.Clear();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_FALSE(m.Meets(QRect(0, 0, 12 * c, 6 * c)));
}

}  // namespace
}  // namespace crest::ink
