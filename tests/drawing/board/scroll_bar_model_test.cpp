// The bitmap scroll bar's arithmetic: the thumb's length and place, the line
// steps and the position a track click or drag stands for, and an empty
// range that divides by nothing.

#include <gtest/gtest.h>

#include "drawing/board/scroll_bar_model.h"

namespace crest::ink {
namespace {

ScrollBarModel Vertical(int length, int max) {
    ScrollBarModel m(false);
    m.Layout(QRect(0, 0, ScrollBarModel::kThickness, length));
    m.SetScrollRange(0, max);
    return m;
}

TEST(ScrollBarModel, TheThumbShowsTheVisibleShare) {
    ScrollBarModel m = Vertical(700, 1000);
    m.UpdateThumb(400, 1400);
    EXPECT_EQ(m.ThumbLength(), 200);  // 2/7 of the track
    m.SetScrollPos(1000);
    EXPECT_EQ(m.ThumbStart() + m.ThumbLength(), 700);
    m.SetScrollPos(500);
    EXPECT_EQ(m.ThumbStart(), 250);
    EXPECT_EQ(m.ThumbRect(), QRect(0, 250, 11, 200));
    EXPECT_EQ(m.PlayedRect(), QRect(5, 0, 1, 350));
}

TEST(ScrollBarModel, StepsStayInTheRange) {
    ScrollBarModel m = Vertical(700, 1000);
    EXPECT_FALSE(m.SetStep(1000));
    EXPECT_EQ(m.Step(), 1);
    EXPECT_FALSE(m.SetStep(0));
    ASSERT_TRUE(m.SetStep(50));
    m.SetScrollPos(980);
    EXPECT_EQ(m.LineDown(), 1000);
    EXPECT_EQ(m.LineDown(), 1000);
    m.SetScrollPos(30);
    EXPECT_EQ(m.LineUp(), 0);
    EXPECT_EQ(m.LineUp(), 0);
}

TEST(ScrollBarModel, ATrackClickCentresTheThumb) {
    ScrollBarModel m = Vertical(700, 1000);
    m.UpdateThumb(400, 1400);
    // Centred at 350: the thumb starts at 250 of the free 500, position 500.
    EXPECT_EQ(m.CentreThumbOn(350), 500);
    EXPECT_EQ(m.CentreThumbOn(10), 0);
    EXPECT_EQ(m.ThumbStart(), 0);
    EXPECT_EQ(m.CentreThumbOn(690), 1000);
    EXPECT_EQ(m.ThumbStart(), 500);
}

TEST(ScrollBarModel, AnEmptyRangeOrAFullThumbStandsAtTheStart) {
    struct Case {
        int max, visible, total;
    } cases[] = {{0, 400, 1400}, {1000, 1400, 1400}, {1000, 400, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        ScrollBarModel m = Vertical(700, c.max);
        m.UpdateThumb(c.visible, c.total);
        m.SetScrollPos(300);
        EXPECT_EQ(m.ThumbStart(), 0) << c.max << " " << c.total;
        EXPECT_EQ(m.CentreThumbOn(400), 0) << c.max << " " << c.total;
    }
}

}  // namespace
}  // namespace crest::ink
