// The question layout: the header and question pages, both presentations,
// blanks, pictures placed by their markup, the explain button, the
// statistics line, and text whose tags are left open.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "drawing/board/question_layout.h"

namespace crest::ink {
namespace {

// Lines run from x = 30 to x = 800, so one line holds 770 pixels, and a page reports 830, which is
// 30 more than this width. The literals 770, 830, 800 - 22 and (800 - 100) / 2 in the tests follow
// from this rectangle and have to change with it.
constexpr Rect kR{0, 0, 800, 530};
const std::string kImag = "/prog/imag";

// Layout passes this font for both fonts of the layout and Measure selects it as well, so a width
// measured in a test can be compared with laid-out text.
gfx::Font TextFont() {
    gfx::Font f;
    f.family = "微软雅黑";
    f.pixelSize = 18;
    return f;
}

// Pictures by name: the option boxes 18 x 18, the explain button 22 x 22,
// "p.png" 100 x 60, "wide.png" 790 x 40; "gone.png" does not load.
std::optional<QSize> FakeSize(const std::string& path) {
    // Matching is by substring, so full paths under kImag work as well as bare names. A name that
    // matches none of the checks, "p.png" included, falls through to 100 x 60. No file is opened,
    // so the expected positions do not depend on real pictures.
    if (path.find("gone.png") != std::string::npos) return std::nullopt;
    if (path.find("explain_") != std::string::npos) return QSize(22, 22);
    if (path.find("box_") != std::string::npos) return QSize(18, 18);
    if (path.find("wide.png") != std::string::npos) return QSize(790, 40);
    return QSize(100, 60);
}

// nIndex counts from 0 and is printed one higher, so this record shows as question 1; a second
// record needs its nIndex set by hand. Type 0 gets radio boxes and type 1 check boxes.
TIMU Choice(std::string stem, std::vector<std::string> options, int type = 0) {
    TIMU t;
    t.nIndex = 0;
    t.nType = type;
    t.strContent = std::move(stem);
    t.arrOptions = std::move(options);
    return t;
}

// A type 2 record without options. The picture, wrapping and open-tag tests use it too, because
// option boxes would only add units to sort out.
TIMU Blanks(std::string stem) {
    TIMU t;
    t.nIndex = 0;
    t.nType = 2;
    t.strContent = std::move(stem);
    return t;
}

class QuestionLayoutTest : public ::testing::Test {
  protected:
    // Builds a new TiMuLayout on each call, so the mode and flags of one call do not reach the
    // next. The font is a local whose address goes to SetFonts, so the layout has to run here,
    // while that pointer is valid. The records are passed by pointer and must outlive the call.
    std::vector<std::unique_ptr<PICTUREPAGE>> Layout(const std::vector<const TIMU*>& list,
                                                     int mode = 1, TiMuFlags f = {}) {
        layout = std::make_unique<TiMuLayout>(kR, mode, f, kImag, FakeSize);
        const gfx::Font font = TextFont();
        layout->SetFonts(&font, &font);
        return layout->LayoutTiMus(list);
    }
    // The units of one item, in order.
    static std::vector<TIMUSHOWUNIT> Units(const PICTUREPAGE& page, int item) {
        // Returns copies, because some tests pass a page of a temporary Layout result: the page is
        // gone after that statement, while its units are still read.
        std::vector<TIMUSHOWUNIT> out;
        for (const auto& u : page.drawTiMu.arrUnits)
            if (u->nItem == item) out.push_back(*u);
        return out;
    }
    // Picture units are skipped because their strText is a path. The runs are joined without
    // separators, so a line break between them does not show in the result.
    static std::string Text(const std::vector<TIMUSHOWUNIT>& units) {
        std::string s;
        for (const auto& u : units)
            if (!u.bPicture) s += u.strText;
        return s;
    }
    // The pointer leads into the page, unlike the copies from Units, so the caller has to keep the
    // pages alive while using it. Null means that no picture unit has the name in its path.
    static const TIMUSHOWUNIT* Picture(const PICTUREPAGE& page, const std::string& name) {
        for (const auto& u : page.drawTiMu.arrUnits)
            if (u->bPicture && u->strText.find(name) != std::string::npos) return u.get();
        return nullptr;
    }
    QSize Measure(const std::string& s) const {
        // The canvas needs an image to work on, but nothing is painted, so one pixel is enough.
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        gfx::Canvas dc(&one);
        dc.SelectFont(TextFont());
        return dc.MeasureText(s);
    }

    std::unique_ptr<TiMuLayout> layout;
};

TEST_F(QuestionLayoutTest, NoRecordsNoPagesElseAHeaderThenOnePagePerRecord) {
    EXPECT_TRUE(Layout({}).empty());
    // A list holding only null counts as empty: not even the header page is made.
    EXPECT_TRUE(Layout({nullptr}).empty());
    const TIMU a = Choice("a", {"x"});
    TIMU b = Choice("b", {"y"});
    b.nIndex = 1;
    // The null between the records is skipped without leaving a page, so three entries give the
    // header and two questions.
    const auto pages = Layout({&a, nullptr, &b}, 0);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->drawTiMu.nIndex, -1);
    EXPECT_EQ(Text(Units(*pages[0], kItemStem)), "   自编试题      ");
    // The header is as high as its stem block and 5 more, and its picture's
    // rectangle starts at (15, 15).
    EXPECT_EQ(pages[0]->nShowHeight, pages[0]->drawTiMu.nStemHeight + 5);
    EXPECT_EQ(pages[0]->drawTiMu.rcTitle.topLeft(), QPoint(15, 15));
    for (const auto& p : pages) {
        EXPECT_TRUE(p->bTiMu);
        EXPECT_EQ(p->nShowWidth, 830);
        EXPECT_EQ(p->nShowHeight, p->drawTiMu.GetHeight());
    }
    // Mode 0 wraps the number in words, while mode 1 below writes only the number and the
    // full-width stop.
    EXPECT_EQ(Text(Units(*pages[1], kItemStem)), "第1题．a");
    EXPECT_EQ(Text(Units(*pages[2], kItemStem)), "第2题．b");
    const auto card = Layout({&a}, 1);
    EXPECT_EQ(Text(Units(*card[0], kItemStem)), "     答题卡      ");
    EXPECT_EQ(Text(Units(*card[1], kItemStem)), "1．a");
    // Other modes: an empty header and empty stems.
    EXPECT_TRUE(Units(*Layout({&a}, 7)[1], kItemStem).empty());
}

TEST_F(QuestionLayoutTest, TheAnswerCardContinuesOnTheStemsLineWhileModeZeroStartsEachOption) {
    const TIMU q = Choice("Stem", {"one", "two"});
    {
        const auto pages = Layout({&q}, 1);
        const auto stem = Units(*pages[1], kItemStem);
        const auto first = Units(*pages[1], 0);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.front().nLine, stem.back().nLine);
        // The option begins exactly where the last stem run ends, with no gap.
        EXPECT_EQ(first.front().x, stem.back().x + stem.back().cx);
        EXPECT_EQ(Units(*pages[1], 1).front().nLine, stem.back().nLine);
        // With the options on the stem's own line, the stem block reports no height of its own.
        EXPECT_EQ(pages[1]->drawTiMu.nStemHeight, 0);
        EXPECT_EQ(pages[1]->drawTiMu.arrOptionRects.size(), 2u);
    }
    {
        const auto pages = Layout({&q}, 0);
        const auto stem = Units(*pages[1], kItemStem);
        const auto& rects = pages[1]->drawTiMu.arrOptionRects;
        ASSERT_EQ(rects.size(), 2u);
        for (int j : {0, 1}) {
            const auto option = Units(*pages[1], j);
            EXPECT_EQ(option.front().x, 30) << j;
            // Strictly greater: each option starts below the stem, at the left edge of the line.
            EXPECT_GT(option.front().nLine, stem.back().nLine) << j;
            EXPECT_EQ(rects[static_cast<std::size_t>(j)].x(), 30);
        }
        EXPECT_GT(rects[1].y(), rects[0].y());
    }
}

TEST_F(QuestionLayoutTest, BlanksArePaddedToEighteenCharacters) {
    const TIMU q = Blanks("A[blank][\\blank]B[blank]ab[\\blank]C");
    const auto pages = Layout({&q});
    EXPECT_EQ(Text(Units(*pages[1], BlankItem(0))), std::string(18, ' '));
    // "ab" leaves 18 - 2 = 16 characters of padding, split into 8 before and 8 after. The empty
    // blank above is padding alone.
    EXPECT_EQ(Text(Units(*pages[1], BlankItem(1))),
              std::string(8, ' ') + "ab" + std::string(8, ' '));
    const auto& rects = pages[1]->drawTiMu.arrBlankRects;
    ASSERT_EQ(rects.size(), 2u);
    const auto first = Units(*pages[1], BlankItem(0));
    EXPECT_EQ(rects[0].x(), first.front().x);
    // The rectangle spans the blank from its first run to the end of its last one, padding
    // included.
    EXPECT_EQ(rects[0].x() + rects[0].width(), first.back().x + first.back().cx);
    EXPECT_EQ(rects[0].height(), first.back().cy);
    // The stem goes on after each blank.
    EXPECT_EQ(Text(Units(*pages[1], kItemStem)), "1．ABC");
}

TEST_F(QuestionLayoutTest, PicturesTakeTheirMarkupsSizeBetweenTheLetters) {
    const TIMU q = Blanks("a[imag]/pics/p.png<4,50,50>[\\imag]b");
    const auto pages = Layout({&q});
    const auto stem = Units(*pages[1], kItemStem);
    const TIMUSHOWUNIT* pic = Picture(*pages[1], "p.png");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->strText, "/pics/p.png");
    // With a leading 4 the two numbers are percentages of the picture's own size: 50% of 100 x 60
    // is 50 x 30. With a leading 0 they are pixels, as in the cases below.
    EXPECT_EQ(QSize(pic->cx, pic->cy), QSize(50, 30));
    const auto a = std::find_if(stem.begin(), stem.end(), [](auto& u) { return u.strText == "a"; });
    const auto b = std::find_if(stem.begin(), stem.end(), [](auto& u) { return u.strText == "b"; });
    ASSERT_NE(a, stem.end());
    ASSERT_NE(b, stem.end());
    EXPECT_EQ(pic->x, a->x + a->cx);
    EXPECT_EQ(b->x, pic->x + 50);
    // Taller than the text: the letters stand on its bottom.
    EXPECT_EQ(a->y + a->cy, pic->y + pic->cy);
    EXPECT_EQ(b->y + b->cy, pic->y + pic->cy);

    // <4,200,10> gives 200% of 100 and 10% of 60, so 200 x 6. A zero, negative or nan size falls
    // back to the picture's own 100 x 60. Huge values stop at 8192 per side; 1e30 would not fit an
    // int if it were converted before that limit.
    struct Case {
        const char* markup;
        QSize size;
    } cases[] = {{"<4,0,50>", {100, 60}},
                 {"<4,200,10>", {200, 6}},
                 {"<0,40,20>", {40, 20}},
                 {"<0,-40,20>", {100, 60}},
                 {"<0,nan,20>", {100, 60}},
                 {"<0,1e30,3e9>", {8192, 8192}},
                 {"<4,100000,100000>", {8192, 8192}}};
    for (const Case& c : cases) {
        const TIMU t = Blanks(std::string("[imag]/pics/p.png") + c.markup + "[\\imag]");
        const auto laid = Layout({&t});
        const TIMUSHOWUNIT* u = Picture(*laid[1], "p.png");
        ASSERT_NE(u, nullptr) << c.markup;
        EXPECT_EQ(u->cy, c.size.height()) << c.markup;
        // What is wider than the line is cut to it.
        EXPECT_EQ(u->cx, std::min(c.size.width(), 770)) << c.markup;
    }
    // A picture that does not load is left out.
    const TIMU gone = Blanks("a[imag]/pics/gone.png[\\imag]b");
    EXPECT_EQ(Picture(*Layout({&gone})[1], "gone.png"), nullptr);
}

TEST_F(QuestionLayoutTest, APictureWiderThanTheRestOfTheLineWrapsAndIsCutWhileXGoesOnByItsWidth) {
    const TIMU q = Blanks("abc[imag]/pics/wide.png[\\imag]d");
    const auto pages = Layout({&q});
    const TIMUSHOWUNIT* pic = Picture(*pages[1], "wide.png");
    ASSERT_NE(pic, nullptr);
    const auto stem = Units(*pages[1], kItemStem);
    EXPECT_EQ(pic->x, 30);
    // 30 + 790 = 820 passes the line's end at 800, so 20 pixels are cut and 770 remain.
    EXPECT_EQ(pic->cx, 770);
    EXPECT_GT(pic->nLine, stem.front().nLine);
    // x went on to 30 + 790, past the line's end, so "d" starts the next line.
    EXPECT_EQ(stem.back().strText, "d");
    EXPECT_EQ(stem.back().x, 30);
    EXPECT_EQ(stem.back().nLine, pic->nLine + 1);
}

TEST_F(QuestionLayoutTest, APictureOnALineOfItsOwnIsCentred) {
    // The leading line break parts the picture from the question number, and the trailing one
    // parts it from "after"; that leaves it alone on its line.
    const TIMU q = Blanks("\r\n[imag]/pics/p.png[\\imag]\r\nafter");
    const auto pages = Layout({&q});
    const TIMUSHOWUNIT* pic = Picture(*pages[1], "p.png");
    ASSERT_NE(pic, nullptr);
    // Centred in the full width of 800, which gives 350. Centring between 30 and 800 would give
    // 365.
    EXPECT_EQ(pic->x, (800 - 100) / 2);
}

TEST_F(QuestionLayoutTest, TheExplainButtonEndsTheLastOptionsRectangle) {
    TiMuFlags f;
    f.bShowExplain = true;
    const TIMU q = Choice("Q", {"one", "two"}, 1);
    const auto pages = Layout({&q}, 1, f);
    const TIMUSHOWUNIT* button = Picture(*pages[1], "explain_normal.png");
    ASSERT_NE(button, nullptr);
    // Items count options from 0, so 1 is the last of the two.
    EXPECT_EQ(button->nItem, 1);
    EXPECT_EQ(button->x, 800 - 22);
    const QRect last = pages[1]->drawTiMu.arrOptionRects.back();
    // The rectangle stops at x = 778, where the button starts, so the option's area and the button
    // do not overlap.
    EXPECT_EQ(last.x() + last.width(), button->x);
    // The options' boxes are check boxes, none chosen.
    EXPECT_NE(Picture(*pages[1], kImag + kCheckNormal), nullptr);
    // In mode 0 the button follows the stem of every question.
    const auto zero = Layout({&q}, 0, f);
    const TIMUSHOWUNIT* stemButton = Picture(*zero[1], "explain_normal.png");
    ASSERT_NE(stemButton, nullptr);
    EXPECT_EQ(stemButton->nItem, kItemStem);
}

TEST_F(QuestionLayoutTest, ChosenOptionsShowTheirChosenBox) {
    TIMU q = Choice("Q", {"one", "two"});
    // Holds option indices, so this chooses the second option.
    q.arrSelected = {1};
    const auto pages = Layout({&q});
    EXPECT_EQ(Units(*pages[1], 0).front().strText, kImag + kRadioNormal);
    EXPECT_EQ(Units(*pages[1], 1).front().strText, kImag + kRadioSelected);
    // The result is the position within the chosen list, not the option index: option 1 stands at
    // position 0. Options that are not chosen give -1.
    EXPECT_EQ(FindSelected(pages[1]->drawTiMu, 1), 0);
    EXPECT_EQ(FindSelected(pages[1]->drawTiMu, 0), -1);
    EXPECT_EQ(FindSelected(pages[1]->drawTiMu, -1), -1);
}

TEST_F(QuestionLayoutTest, TheStatisticsLineFormatsItsScores) {
    struct Case {
        float score;
        const char* text;
    } scores[] = {{85.5f, "85.5"}, {90.0f, "90"}, {0.0f, "0"}, {100.0f, "100"}, {7.25f, "7.25"}};
    for (const Case& c : scores) EXPECT_EQ(FormatScore(c.score), c.text) << c.score;

    TIMU q = Choice("Q", {"x"});
    q.fMaxScore = 90.0f;
    q.fMinScore = 85.5f;
    q.fAvgScore = 87.75f;
    q.fRightRate = 0.5f;
    auto pages = Layout({&q});
    // Numbers and wording are separate items, so the values join up without spaces: highest 90,
    // lowest 85.5, right rate 0.5 as 50%, average 87.75.
    EXPECT_EQ(Text(Units(*pages[1], kItemStatisticsValue)), "9085.550%87.75");
    EXPECT_EQ(Text(Units(*pages[1], kItemStatisticsLabel)),
              "【作答详情】：最高作答得分为分。最低作答得分为分。作答正确率为，作答平均分为分。");
    // A race: right names in green, a line break, wrong names.
    q.strRightStudents = "Li";
    q.strWrongStudents = "Wang";
    pages = Layout({&q});
    EXPECT_EQ(Text(Units(*pages[1], kItemRightNames)), "Li");
    const auto wrong = Units(*pages[1], kItemStatisticsValue);
    // Once names are given, the value units hold the wrong names alone and the scores are gone
    // from them.
    EXPECT_EQ(Text(wrong), "Wang");
    EXPECT_GT(wrong.front().nLine, Units(*pages[1], kItemRightNames).front().nLine);
    EXPECT_GT(pages[1]->drawTiMu.nStatisticsHeight, 0);
}

TEST_F(QuestionLayoutTest, TagsLeftOpenAreLaidOutAsText) {
    for (const char* stem : {"a[imag]/pics/p.png", "a[blank]xy", "a[imag]/pics/p.png[blank]"}) {
        const TIMU q = Blanks(stem);
        const auto pages = Layout({&q});
        // The whole stem has to come back unchanged after the number, tags included, so an
        // unclosed tag loses no text.
        EXPECT_EQ(Text(Units(*pages[1], kItemStem)), std::string("1．") + stem) << stem;
        EXPECT_EQ(Picture(*pages[1], "p.png"), nullptr) << stem;
        EXPECT_TRUE(pages[1]->drawTiMu.arrBlankRects.empty()) << stem;
    }
    // A closed blank before an open one is still a blank.
    const TIMU q = Blanks("[blank]x[\\blank][blank]y");
    const auto pages = Layout({&q});
    EXPECT_EQ(pages[1]->drawTiMu.arrBlankRects.size(), 1u);
    // The "x" belongs to the blank's own item and so is missing here, while the open tag stays as
    // plain text.
    EXPECT_EQ(Text(Units(*pages[1], kItemStem)), "1．[blank]y");
}

TEST_F(QuestionLayoutTest, WordsOfLettersAreOneRunAndWrapWhole) {
    // Letters run to a space; other characters are a run each; a run that
    // does not fit starts a new line at 30.
    const TIMU q = Blanks("ab,c d 12");
    const auto stem = Units(*Layout({&q})[1], kItemStem);
    std::vector<std::string> runs;
    for (const auto& u : stem) runs.push_back(u.strText);
    // The first two runs are the question number and its stop. The comma stays inside "ab,c"
    // because the word only ends at a space, while the digits of "12" are split.
    EXPECT_EQ(runs, (std::vector<std::string>{"1", "．", "ab,c", " ", "d", " ", "1", "2"}));
    const int w = Measure("x").width();
    // Built by measuring, since glyph widths depend on the font in use. Past 900 pixels the word
    // is wider than a whole line of 770, so wrapping cannot make it fit.
    std::string longer;
    while (Measure(longer).width() < 900) longer += "x";
    const TIMU wide = Blanks("a " + longer);
    const auto wrapped = Units(*Layout({&wide})[1], kItemStem);
    EXPECT_EQ(wrapped.back().strText, longer);
    EXPECT_EQ(wrapped.back().x, 30);
    // Lines count from 0: the word moves down once and then stays in one piece, although it runs
    // past the line's end.
    EXPECT_EQ(wrapped.back().nLine, 1);
    EXPECT_GT(w, 0);
}

}  // namespace
}  // namespace crest::ink
