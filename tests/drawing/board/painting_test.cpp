// What a refresh pass paints: strokes and their page shift, the mask pen,
// shapes, the cube's back face and a polygon without vertices.

#include <gtest/gtest.h>

#include <cmath>

#include "board_stand_in.h"
#include "drawing/board/cube.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

using testing::BoardStandIn;

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlack = 0x000000;

class PaintingTest : public ::testing::Test {
  protected:
    void Refresh(CEntity& e) {
        gfx::Canvas dc(&board.window);
        e.Draw(&board, &dc, dmRefresh);
    }
    BoardStandIn board;
};

TEST_F(PaintingTest, StrokePaintsItsSegmentsWithThePageShiftInPageMode) {
    CLineEx stroke({{10, 10}, {100, 10}, {100, 60}}, &board);
    stroke.m_crColor = 0x0000FF;  // red
    stroke.m_nWidth = 3;
    stroke.m_fShiftY = 200.0f;
    Refresh(stroke);
    EXPECT_EQ(At(board.window, 50, 10), kRed);
    EXPECT_EQ(At(board.window, 50, 210), kWhite);
    board.window.fill(Qt::white);
    board.pageMode = true;
    Refresh(stroke);
    EXPECT_EQ(At(board.window, 50, 10), kWhite);
    EXPECT_EQ(At(board.window, 50, 210), kRed);
    EXPECT_EQ(At(board.window, 100, 235), kRed);
    EXPECT_EQ(stroke.m_pt1, (Point{10, 10}));  // the stored points keep their values
}

// Wide strokes have no gaps at their joints or along steep and shallow pieces.
TEST_F(PaintingTest, WideStrokeCoversItsPathAndWidth) {
    std::vector<Point> pts;
    for (int i = 0; i <= 36; ++i) {
        const double a = 3.14159265 * i / 18;
        pts.push_back(
            {300 + static_cast<int>(100 * std::cos(a)), 300 + static_cast<int>(100 * std::sin(a))});
    }
    pts.push_back({300, 300});
    pts.push_back({320, 200});
    CLineEx stroke(pts, &board);
    stroke.m_nWidth = 5;
    Refresh(stroke);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        for (int t = 0; t <= 10; ++t) {
            const int x = pts[i].x + (pts[i + 1].x - pts[i].x) * t / 10;
            const int y = pts[i].y + (pts[i + 1].y - pts[i].y) * t / 10;
            for (int d = -1; d <= 1; ++d) {
                ASSERT_EQ(At(board.window, x + d, y), kBlack) << x + d << "," << y;
                ASSERT_EQ(At(board.window, x, y + d), kBlack) << x << "," << y + d;
            }
        }
    }
    // The width stays near 5 pixels: 4 pixels off a horizontal piece is clear.
    EXPECT_EQ(At(board.window, 300, 200 - 4), kWhite);
}

TEST_F(PaintingTest, OnePointStrokePaintsNothing) {
    CLineEx dot({{30, 30}}, &board);
    dot.m_nWidth = 9;
    Refresh(dot);
    EXPECT_EQ(At(board.window, 30, 30), kWhite);
}

TEST_F(PaintingTest, MaskPenAndsWithWhatIsUnder) {
    board.window.fill(QColor(0x80, 0xFF, 0xFF));
    CLine line({0, 20}, {100, 20}, &board);
    line.m_crColor = 0x00FFFF;  // yellow: R and G
    line.m_nWidth = 3;
    line.m_bMaskPen = 1;
    Refresh(line);
    // (0x80, 0xFF, 0xFF) AND (0xFF, 0xFF, 0x00)
    EXPECT_EQ(At(board.window, 50, 20), 0x80FF00u);
    EXPECT_EQ(At(board.window, 50, 40), 0x80FFFFu);
}

TEST_F(PaintingTest, RectangleOutlineIsHollowAndRoundedWhenAsked) {
    CRectangle plain({10, 10}, {60, 60}, {}, &board);
    plain.m_nWidth = 2;
    Refresh(plain);
    EXPECT_EQ(At(board.window, 10, 10), kBlack);
    EXPECT_EQ(At(board.window, 35, 35), kWhite);
    CRectangle round({110, 10}, {160, 60}, {30, 30}, &board);
    round.m_nWidth = 2;
    Refresh(round);
    EXPECT_EQ(At(board.window, 110, 10), kWhite);  // the corner is cut
    EXPECT_EQ(At(board.window, 135, 10), kBlack);
}

TEST_F(PaintingTest, CubeBackFaceIsOffsetByDepthUpAndRight) {
    CCube cube({100, 200}, {200, 300});
    cube.m_nWidth = 1;
    Refresh(cube);
    // The back face's top edge runs at y = 200 - 52.53 from x = 152.5 to 252.5.
    const int y = 200 - 53;
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) found |= At(board.window, 220, y + dy) != kWhite;
    EXPECT_TRUE(found);
    EXPECT_EQ(At(board.window, 220, 120), kWhite);
}

TEST_F(PaintingTest, PolygonWithoutVerticesPaintsNothing) {
    const QImage before = board.window;
    CPolygons poly;
    Refresh(poly);
    EXPECT_EQ(board.window, before);
}

}  // namespace
}  // namespace crest::ink
