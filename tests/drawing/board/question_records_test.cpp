// Question and page records: what a copy carries, the height rule, and how a
// laid-out question paints (hidden blocks, right and wrong marks, the header).

#include <gtest/gtest.h>

#include "drawing/board/board_colours.h"
#include "drawing/board/question_records.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

// Units are shared pointers because copies of a DRAWTIMU share them with their source. bPicture
// keeps its default here.
std::shared_ptr<TIMUSHOWUNIT> Unit(int x, int y, int cx, int cy, int item, std::string text) {
    auto u = std::make_shared<TIMUSHOWUNIT>();
    u->x = x, u->y = y, u->cx = cx, u->cy = cy, u->nItem = item;
    u->strText = std::move(text);
    return u;
}

// The white ground matters for the expected colours: half-opaque marks are checked as their blend
// with white.
QImage WhitePage(int w = 400, int h = 300) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

gfx::Font TextFont() {
    gfx::Font f;
    f.family = "微软雅黑";
    f.pixelSize = 18;
    return f;
}

// Pixels in `area` whose colour is near `rgb` (each channel within `tolerance`).
int CountNear(const QImage& img, const QRect& area, QRgb rgb, int tolerance = 40) {
    int n = 0;
    // Clipping to the image keeps pixel() in range. QRect's right() and bottom() are the last
    // pixels inside, hence the <= in the loops.
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (std::abs(qRed(p) - qRed(rgb)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(rgb)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(rgb)) <= tolerance)
                ++n;
        }
    return n;
}

TEST(QuestionRecordsTest, CopyCarriesTheLayoutAndSharesUnitsNotTexts) {
    DRAWTIMU source;
    source.nIndex = 4;
    source.nType = 2;
    source.strContent = "stem";
    source.fMaxScore = 90;
    source.bDo = true;
    // Differs from the constructed green, so the check on the copy can tell a copied colour from a
    // default one.
    source.crGreen = 1;
    source.bShowSolve = true;
    source.nStemHeight = 40;
    source.arrBlankRects = {QRect(1, 2, 3, 4)};
    source.arrUnits = {Unit(0, 0, 10, 10, kItemStem, "a"), Unit(10, 0, 10, 10, kItemStem, "b")};
    {
        // The inner scope ends the copy's life before the checks on the source's units below.
        DRAWTIMU copy(source);
        EXPECT_EQ(copy.nIndex, 4);
        EXPECT_EQ(copy.nType, 2);
        EXPECT_TRUE(copy.bShowSolve);
        EXPECT_EQ(copy.nStemHeight, 40);
        EXPECT_EQ(copy.arrBlankRects, source.arrBlankRects);
        // The same object, not an equal one: a change to a unit through the copy would show in the
        // source.
        EXPECT_EQ(copy.arrUnits[0].get(), source.arrUnits[0].get());
        // Left at their constructed values.
        EXPECT_TRUE(copy.strContent.empty());
        EXPECT_EQ(copy.fMaxScore, 0);
        EXPECT_FALSE(copy.bDo);
        EXPECT_EQ(copy.crGreen, gfx::Rgb(0, 153, 0));
    }
    // Destroying the copy leaves the source's units.
    ASSERT_EQ(source.arrUnits.size(), 2u);
    EXPECT_EQ(source.arrUnits[1]->strText, "b");
    // Back to one owner, so the copy gave up its share when it was destroyed.
    EXPECT_EQ(source.arrUnits[1].use_count(), 1);

    // Assignment keeps its own rectangle arrays when the source's are empty.
    DRAWTIMU target;
    target.arrOptionRects = {QRect(5, 5, 5, 5)};
    DRAWTIMU empty;
    target = empty;
    EXPECT_EQ(target.arrOptionRects.size(), 1u);
    target = source;
    // The source has blank rectangles but no option rectangles, so the target takes the former and
    // keeps its own option rectangle.
    EXPECT_TRUE(target.arrOptionRects.size() == 1u && target.arrBlankRects.size() == 1u);
    // Self-assignment must not clear the record before reading from it.
    target = target;
    EXPECT_EQ(target.nIndex, 4);
}

TEST(QuestionRecordsTest, HeightCountsOnlyTheShownBlocks) {
    DRAWTIMU q;
    q.nStemHeight = 40, q.nOptionsHeight = 30, q.nAnswerHeight = 20;
    q.nAnalysisHeight = 10, q.nStatisticsHeight = 7;
    // 40 for the stem, 30 for the options and a fixed 5; the other three blocks are off until
    // their flags are set.
    EXPECT_EQ(q.GetHeight(), 75);
    q.bShowRightAnser = q.bShowSolve = q.bShowAnalyInfo = true;
    // All blocks: 40 + 30 + 20 + 10 + 7 + 5 = 112.
    EXPECT_EQ(q.GetHeight(), 112);
    q.bShowSolve = false;
    // bShowSolve governs the analysis block, so turning it off takes away its 10.
    EXPECT_EQ(q.GetHeight(), 102);
}

TEST(QuestionRecordsTest, HiddenBlocksMoveTheStatisticsUp) {
    DRAWTIMU q;
    q.nIndex = 0;
    // Both blocks stay hidden, so the statistics rise by 30 + 40 = 70, from y = 100 to y = 30.
    q.nAnswerHeight = 30, q.nAnalysisHeight = 40;
    q.bShowAnalyInfo = true;
    q.arrUnits = {Unit(30, 0, 200, 24, kItemStem, "Stem"),
                  Unit(30, 30, 200, 24, kItemAnswer, "Answer"),
                  Unit(30, 60, 200, 24, kItemAnalysis, "Analysis"),
                  Unit(30, 100, 200, 24, kItemStatisticsValue, "████")};
    QImage page = WhitePage();
    gfx::Canvas dc(&page);
    const gfx::Font font = TextFont();
    q.Draw(&dc, page.rect(), &font, &font);
    // The red values stand where the answer was, 70 px up.
    EXPECT_GT(CountNear(page, QRect(30, 30, 200, 24), qRgb(255, 0, 0)), 50);
    EXPECT_EQ(CountNear(page, QRect(30, 100, 200, 24), qRgb(255, 0, 0)), 0);
    // Answer and analysis are not drawn.
    EXPECT_EQ(CountNear(page, QRect(0, 54, 400, 30), qRgb(0, 0, 0), 80), 0);
    EXPECT_FALSE(q.bmpCache.isNull());
}

TEST(QuestionRecordsTest, BlanksGetOneMarkEachRightOnlyWhereFlagged) {
    DRAWTIMU q;
    q.nIndex = 1;
    q.nType = 2;
    q.bShowRightWrong = true;
    // One flag for three blanks: a blank beyond the end of the list counts as wrong.
    q.arrRightWrong = {1};
    q.arrBlankRects = {QRect(20, 20, 60, 40), QRect(120, 20, 60, 40), QRect(220, 20, 60, 40)};
    QImage page = WhitePage();
    gfx::Canvas dc(&page);
    q.Draw(&dc, page.rect(), nullptr, nullptr);
    const QRgb green = qRgb(30, 160, 60), red = qRgb(220, 40, 40);
    // Half opacity over white: the marks show lighter than their pictures.
    const QRgb halfGreen = qRgb(142, 207, 157), halfRed = qRgb(237, 147, 147);
    EXPECT_GT(CountNear(page, q.arrBlankRects[0], halfGreen, 25), 10);
    EXPECT_EQ(CountNear(page, q.arrBlankRects[0], halfRed, 25), 0);
    for (int j : {1, 2}) {
        EXPECT_GT(CountNear(page, q.arrBlankRects[j], halfRed, 25), 10) << j;
        EXPECT_EQ(CountNear(page, q.arrBlankRects[j], halfGreen, 25), 0) << j;
    }
    // The marks at full strength must not appear on the page, which would mean that the opacity
    // was not applied.
    EXPECT_EQ(CountNear(page, page.rect(), green, 10), 0);
    EXPECT_EQ(CountNear(page, page.rect(), red, 10), 0);
}

TEST(QuestionRecordsTest, ChoiceWithoutFlagsGetsAWrongMarkBesideItsFirstUnit) {
    DRAWTIMU q;
    q.nIndex = 0;
    q.nType = 0;
    q.bShowRightWrong = true;
    q.rcTitle = QRect(30, 10, 300, 30);
    q.arrUnits = {Unit(60, 50, 100, 24, kItemStem, "")};
    QImage page = WhitePage();
    gfx::Canvas dc(&page);
    q.Draw(&dc, page.rect(), nullptr, nullptr);
    const QRgb halfRed = qRgb(237, 147, 147);
    // The mark is looked for from 20 pixels left of the unit's x of 60, on the unit's own row.
    EXPECT_GT(CountNear(page, QRect(40, 50, 24, 24), halfRed, 25), 10);
    // The area above y = 48 takes in the title rectangle, so this shows that the mark follows the
    // first unit and not the title.
    EXPECT_EQ(CountNear(page, QRect(0, 0, 400, 48), halfRed, 25), 0);
}

TEST(QuestionRecordsTest, AnswerTextNeverOpensAHoleThroughTheColourKey) {
    DRAWTIMU q;
    q.nIndex = 0;
    q.bShowRightAnser = true;
    q.crStem = gfx::Rgb(0, 0, 0);
    q.arrUnits = {Unit(10, 10, 380, 40, kItemAnswer, "参考答案：ABCD 42"),
                  Unit(10, 60, 380, 40, kItemStem, "题干 text with edges")};
    QImage page = WhitePage(400, 120);
    gfx::Canvas dc(&page);
    const gfx::Font font = TextFont();
    q.Draw(&dc, page.rect(), &font, &font);
    const QRgb key = gfx::ToQColor(kColourKey).rgb();
    // Tolerance 0 counts only the exact key colour, because the answer is meant to be drawn just
    // one step away from it.
    EXPECT_EQ(CountNear(page, page.rect(), key, 0), 0);
    // The answer is drawn, one step off the key.
    EXPECT_GT(CountNear(page, QRect(10, 10, 380, 40), qRgb(52, 52, 52), 0), 20);
}

TEST(QuestionRecordsTest, HeaderShowsItsPictureAndWhiteTitle) {
    DRAWTIMU header;
    header.nIndex = -1;
    header.rcTitle = QRect(15, 15, 200, 60);
    header.arrUnits = {Unit(15, 30, 150, 30, kItemStem, "答题卡")};
    QImage page = WhitePage();
    gfx::Canvas dc(&page);
    gfx::Font title = TextFont();
    title.pixelSize = 26;
    title.bold = true;
    // The title is drawn with the first font, so the header can do without the second.
    header.Draw(&dc, page.rect(), &title, nullptr);
    // The blue tab, 133 x 43, centred in the title's height.
    EXPECT_EQ(page.pixel(100, 15 + 5) & 0xFFFFFF, 0xFFFFFFu);
    // The tab is centred in a height of 60, so it starts about (60 - 43) / 2 = 8 pixels below y =
    // 15. The check at y = 20 lies above it and this one at y = 30 inside it.
    EXPECT_LT(qRed(page.pixel(100, 15 + 15)), 120);
    EXPECT_GT(qBlue(page.pixel(100, 15 + 15)), 150);
    EXPECT_GT(CountNear(page, QRect(15, 30, 60, 30), qRgb(255, 255, 255), 10), 20);
}

TEST(QuestionRecordsTest, NullCanvasDrawsNothing) {
    DRAWTIMU q;
    q.Draw(nullptr, QRect(0, 0, 10, 10), nullptr, nullptr);
    // Draw fills bmpCache when it paints, so a null cache shows that it stopped before rendering.
    EXPECT_TRUE(q.bmpCache.isNull());
}

}  // namespace
}  // namespace crest::ink
