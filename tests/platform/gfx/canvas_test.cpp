/*
 * Checks the drawing canvas by painting onto small in-memory bitmaps and reading single pixels,
 * alpha values or ink columns back. A test builds a Bitmap first and then a Canvas on a pointer to
 * it, so the bitmap outlives the canvas that writes into it. Pen, brush, font, antialiasing and
 * compositing mode stay in force on a canvas until changed, so the order of steps within a test
 * matters. Sample points sit well inside or outside the expected shape, and tolerances cover
 * rounding and font differences.
 */
#include "platform/gfx/canvas.h"

#include <gtest/gtest.h>

#include "gui_app.h"

namespace crest::gfx {
namespace {

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureGuiApp(); }

    // The leftmost and rightmost columns holding a non-white pixel.
    static std::pair<int, int> InkColumns(const Bitmap& b) {
        // A pair of -1 means no ink was found at all, which the text test uses both as a failure
        // and as an expected result.
        int lo = -1, hi = -1;
        for (int x = 0; x < b.Width(); ++x)
            for (int y = 0; y < b.Height(); ++y)
                if (b.Pixel(x, y) != Rgb(255, 255, 255)) {
                    if (lo < 0) lo = x;
                    // Columns are visited left to right, so the last inked one wins here, and the
                    // break ends only the scan of that column.
                    hi = x;
                    break;
                }
        return {lo, hi};
    }
};

TEST_F(CanvasTest, ThickLinesHaveRoundCapsAndDashesLeaveGaps) {
    Bitmap b(100, 40);
    Canvas dc(&b);
    dc.SelectPen(Pen::Solid(10, Rgb(255, 0, 0)));
    dc.MoveTo(20, 20);
    dc.LineTo(80, 20);
    EXPECT_EQ(b.Pixel(50, 20), Rgb(255, 0, 0));
    // A pen 10 wide has a radius of 5, so a round cap at (20, 20) reaches back to x = 15 on the
    // line's own row and x = 17 is covered.
    EXPECT_EQ(b.Pixel(17, 20), Rgb(255, 0, 0));      // the cap reaches past the end point
    // This point is 5 left and 5 up from the end, about 7.1 away, so it is outside the round cap
    // although a square cap would cover it.
    EXPECT_EQ(b.Pixel(15, 15), Rgb(255, 255, 255));  // but is round, not square
    EXPECT_EQ(b.Pixel(50, 35), Rgb(255, 255, 255));

    Bitmap d(200, 10);
    Canvas dd(&d);
    Pen dash = Pen::Solid(2, Rgb(0, 0, 0));
    dash.style = PenStyle::kDash;
    dash.cap = PenCap::kFlat;
    // Without antialiasing a dash pixel is pure black, so the exact comparison in the count below
    // misses no grey edges.
    dd.SetAntialias(false);
    dd.SelectPen(dash);
    dd.Line(QPointF(0, 5), QPointF(200, 5));
    // The bounds are loose because the dash lengths are not fixed here: a solid line would ink 200
    // columns and fail the upper one, an empty row would fail the lower one.
    int inked = 0;
    for (int x = 0; x < 200; ++x) inked += d.Pixel(x, 5) == Rgb(0, 0, 0);
    EXPECT_GT(inked, 40);
    EXPECT_LT(inked, 190);
}

TEST_F(CanvasTest, AlphaPenBlendsSourceCopyAndClearReplace) {
    Bitmap b(20, 20, Rgb(0, 0, 255));
    Canvas dc(&b);
    dc.SetAntialias(false);
    // Red at alpha 128 over opaque blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 =
    // 127, while the bitmap itself stays opaque.
    dc.FillSolid(QRect(0, 0, 10, 20), Rgb(255, 0, 0), 128);
    const ColorRef blended = b.Pixel(5, 5);
    EXPECT_NEAR(GetRValue(blended), 128, 2);
    EXPECT_NEAR(GetBValue(blended), 127, 2);
    EXPECT_EQ(b.Alpha(5, 5), 255);

    dc.SetCompositing(Compositing::kSourceCopy);
    // With no outline, the pixels of the rectangle come from the brush alone.
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(Rgb(0, 255, 0), 100));
    dc.Rectangle(QRect(10, 0, 10, 10));
    EXPECT_EQ(b.Alpha(15, 5), 100);  // copied, not blended

    // The brush with alpha 100 is still selected, yet the polygon must leave alpha 0, as this mode
    // erases whatever the source colour is.
    dc.SetCompositing(Compositing::kClear);
    dc.Polygon({QPointF(0, 10), QPointF(20, 10), QPointF(20, 20), QPointF(0, 20)});
    EXPECT_EQ(b.Alpha(5, 15), 0);
    // Back in the normal mode, so that the next check shows Clear erasing by itself and not
    // through the clearing mode.
    dc.SetCompositing(Compositing::kSourceOver);
    dc.Clear(QRect(0, 0, 5, 5));
    EXPECT_EQ(b.Alpha(1, 1), 0);
}

TEST_F(CanvasTest, MaskPassesAndColourKeyDrawOnlyTheSprite) {
    // A 4 x 1 sprite: magenta background around two red pixels.
    QImage sprite(4, 1, QImage::Format_RGB32);
    sprite.fill(qRgb(255, 0, 255));
    sprite.setPixel(1, 0, qRgb(255, 0, 0));
    sprite.setPixel(2, 0, qRgb(255, 0, 0));
    const ColorRef key = Rgb(255, 0, 255);

    // Two-pass mask blit: AND the mask (white = keep), then OR the sprite with
    // its background made black.
    Bitmap b(4, 1, Rgb(0, 128, 0));
    Canvas dc(&b);
    // White mask bits keep the destination (255 AND 128 = 128) and black ones cut a black hole
    // where the sprite will go.
    dc.BitBlt(QRect(0, 0, 4, 1), MaskFromColourKey(sprite, key), QPoint(0, 0), RasterOp::kSrcAnd);
    EXPECT_EQ(b.Pixel(0, 0), Rgb(0, 128, 0));
    EXPECT_EQ(b.Pixel(1, 0), Rgb(0, 0, 0));
    QImage black = sprite;
    for (int x = 0; x < 4; ++x)
        if (black.pixel(x, 0) == qRgb(255, 0, 255)) black.setPixel(x, 0, qRgb(0, 0, 0));
    // OR with black leaves the background alone, and red lands in the hole from the first pass.
    // Without that pass the result would be (255, 128, 0).
    dc.BitBlt(QRect(0, 0, 4, 1), black, QPoint(0, 0), RasterOp::kSrcPaint);
    EXPECT_EQ(b.Pixel(0, 0), Rgb(0, 128, 0));
    EXPECT_EQ(b.Pixel(1, 0), Rgb(255, 0, 0));

    // TransparentBlt does the same in one call, also when scaling up.
    Bitmap t(8, 2, Rgb(0, 128, 0));
    Canvas tc(&t);
    // The empty source rectangle stands for the whole sprite. Each sprite pixel covers 2 x 2 here,
    // so columns 2 to 5 are red, and the samples at x = 1 and x = 2 would show any blending across
    // the edge.
    tc.TransparentBlt(QRect(0, 0, 8, 2), sprite, QRect(), key);
    EXPECT_EQ(t.Pixel(0, 1), Rgb(0, 128, 0));
    EXPECT_EQ(t.Pixel(1, 0), Rgb(0, 128, 0));
    EXPECT_EQ(t.Pixel(2, 0), Rgb(255, 0, 0));
    EXPECT_EQ(t.Pixel(5, 1), Rgb(255, 0, 0));
    EXPECT_EQ(t.Pixel(7, 1), Rgb(0, 128, 0));

    EXPECT_EQ(qAlpha(ApplyColourKey(sprite, key).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(ApplyColourKey(sprite, key).pixel(1, 0)), 255);

    // This operation takes nothing from a source, so a null image is accepted.
    dc.BitBlt(QRect(0, 0, 4, 1), QImage(), QPoint(0, 0), RasterOp::kWhiteness);
    EXPECT_EQ(b.Pixel(3, 0), Rgb(255, 255, 255));
}

TEST_F(CanvasTest, StretchAndAlphaBlendScale) {
    QImage src(2, 2, QImage::Format_RGB32);
    src.fill(qRgb(0, 0, 0));
    src.setPixel(1, 1, qRgb(255, 255, 255));
    Bitmap b(20, 20, Rgb(255, 0, 0));
    Canvas dc(&b);
    // Each source pixel grows to a 10 x 10 block, so (3, 3) shows the black source pixel (0, 0)
    // and (15, 15) the white one at (1, 1).
    dc.StretchBlt(QRect(0, 0, 20, 20), src, QRect(), RasterOp::kSrcCopy, false);
    EXPECT_EQ(b.Pixel(3, 3), Rgb(0, 0, 0));
    EXPECT_EQ(b.Pixel(15, 15), Rgb(255, 255, 255));
    // The source is black at this spot, so white can come only from inverting what the bitmap held
    // before.
    dc.StretchBlt(QRect(0, 0, 20, 20), src, QRect(), RasterOp::kDstInvert, false);
    EXPECT_EQ(b.Pixel(3, 3), Rgb(255, 255, 255));
    Bitmap a(10, 10, Rgb(0, 0, 0));
    Canvas ac(&a);
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    // The source has no alpha of its own, so white at constant alpha 64 over black gives 64 in
    // each channel.
    ac.AlphaBlend(QRect(0, 0, 10, 10), white, QRect(), 64);
    EXPECT_NEAR(GetGValue(a.Pixel(5, 5)), 64, 2);
}

TEST_F(CanvasTest, TextFlagsPlaceAndShortenText) {
    struct Case {
        std::uint32_t flags;
        int minLeft, maxLeft;
    } cases[] = {{kDtLeft | kDtSingleLine, 0, 3},
                 {kDtCenter | kDtSingleLine | kDtVCenter, 60, 100},
                 {kDtRight | kDtSingleLine, 140, 199}};
    // The ranges bound the first inked column and are wide because glyph widths depend on the
    // installed font.
    for (const auto& c : cases) {
        Bitmap b(200, 30);
        Canvas dc(&b);
        Font f;
        f.pixelSize = 14;
        dc.SelectFont(f);
        dc.DrawText("中文ab", QRect(0, 0, 200, 30), c.flags);
        const auto [lo, hi] = InkColumns(b);
        ASSERT_GE(lo, 0) << "nothing drawn for flags " << c.flags;
        EXPECT_GE(lo, c.minLeft) << c.flags;
        EXPECT_LE(lo, c.maxLeft) << c.flags;
        // Right-aligned text must also end within the last ten columns, which leaves room for the
        // blank side of the last glyph.
        if (c.flags & kDtRight) {
            EXPECT_GE(hi, 190);
        }
    }

    Font f;
    f.pixelSize = 14;
    const std::string longText = "一段很长很长的文字，放不下就要省略";
    // The text has 17 characters of about 14 pixels, some 238 in all, so it cannot fit into 80.
    const std::string shortened = ElideText(longText, f, 80);
    EXPECT_NE(shortened, longText);
    EXPECT_NE(shortened.find("…"), std::string::npos);
    EXPECT_EQ(ElideText("ab", f, 80), "ab");

    Bitmap b(100, 100);
    Canvas dc(&b);
    dc.SelectFont(f);
    // The width goes in as the wrapping limit and must come back unchanged, while the height
    // starts at 0 and is filled in by the call.
    QRect r(0, 0, 60, 0);
    const int h = dc.DrawText(longText, &r, kDtWordBreak | kDtCalcRect);
    EXPECT_GT(h, 2 * 14);  // wraps onto several lines
    EXPECT_EQ(r.width(), 60);
    EXPECT_EQ(r.height(), h);
    EXPECT_EQ(InkColumns(b).first, -1);  // CalcRect draws nothing
    EXPECT_GT(dc.MeasureText("abc").width(), 0);
}

}  // namespace
}  // namespace crest::gfx
