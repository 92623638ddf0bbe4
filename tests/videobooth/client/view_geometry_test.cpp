// The view geometry on a 1920 x 1080 screen: fits, zoom steps, quarter
// turns, drags and the pull-back.

#include "dorided/view_geometry.h"

#include <gtest/gtest.h>

namespace crest::booth {
namespace {

constexpr ScreenArea kScreen{1920, 1080};

PictureView Fitted(const char* size) {
    PictureView view;
    PlaceFitted(view, *FitToScreen(size, kScreen), kScreen);
    return view;
}

TEST(ViewGeometry, FitsCameraSizesIntoTheUsableArea) {
    struct Case {
        const char* size;
        PictureSize fitted;
    } cases[] = {
        {"1280*720", {1831, 1030}}, {"640*480", {1373, 1030}},  {"2592*1944", {1373, 1030}},
        {"2560*720", {1920, 540}},  {"3840*1080", {1920, 540}}, {"1900*600", {1920, 606}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitToScreen(c.size, kScreen), c.fitted) << c.size;
    EXPECT_EQ(FitToScreen("1280*720", kScreen, true), (PictureSize{1280, 720}));
    for (const char* bad : {"", "1280", "1280*", "*720", "0*720", "12a*720", "-4*3"})
        EXPECT_FALSE(FitToScreen(bad, kScreen).has_value()) << bad;

    const PictureView view = Fitted("1280*720");
    EXPECT_EQ(view.x, 44);
    EXPECT_EQ(view.y, 0);
}

TEST(ViewGeometry, ZoomStepsKeepTheCentreAndStopAtTheEnds) {
    PictureView view = Fitted("1280*720");
    const PictureView start = view;
    ASSERT_TRUE(ZoomIn(view));
    EXPECT_EQ((PictureSize{view.width, view.height}), (PictureSize{2197, 1236}));
    EXPECT_EQ(view.x, -139);
    EXPECT_EQ(view.y, -103);
    ASSERT_TRUE(ZoomOut(view));
    EXPECT_EQ(view, start);

    // Down to 20 %, where the next step would make it vanish.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ZoomOut(view));
    EXPECT_EQ(view.zoom, -4);
    const PictureView smallest = view;
    EXPECT_FALSE(ZoomOut(view));
    EXPECT_EQ(view, smallest);

    // Up to 400 %, and no further.
    view = start;
    int steps = 0;
    while (ZoomIn(view)) ++steps;
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(view.zoom, 15);
}

TEST(ViewGeometry, AQuarterTurnExchangesTheSidesAndCentresAgain) {
    PictureView view = Fitted("1280*720");
    QuarterTurns turns;
    TurnQuarter(view, kScreen);
    turns.Turn(true);
    EXPECT_EQ((PictureSize{view.width, view.height}), (PictureSize{1030, 1831}));
    EXPECT_EQ(view.x, 445);
    EXPECT_EQ(view.y, -400);
    EXPECT_TRUE(turns.IsOdd());

    TurnQuarter(view, kScreen);
    turns.Turn(false);
    EXPECT_EQ(view, Fitted("1280*720"));
    EXPECT_EQ(turns.count(), 0);
    EXPECT_FALSE(turns.IsOdd());

    // A dragged picture turns about where it was dragged to.
    DragBy(view, 100, -20);
    TurnQuarter(view, kScreen);
    EXPECT_EQ(view.x, 445 + 100);
    EXPECT_EQ(view.y, -400 - 20);
}

TEST(ViewGeometry, TheReleaseKeeps120PixelsOnTheScreen) {
    PictureView view = Fitted("1280*720");
    // Dragged right until 50 pixels remain visible.
    DragBy(view, 1920 - 50 - view.x, 0);
    ASSERT_TRUE(PullBack(view, kScreen));
    EXPECT_EQ(view.x, 1920 - 120);
    EXPECT_EQ(view.y, 0);
    // The pulled-back corner is where the next zoom starts.
    ASSERT_TRUE(ZoomIn(view));
    EXPECT_EQ(view.x, 1920 - 120 - 183);

    struct Case {
        int dx, dy;
        int x, y;  // after the pull-back
    } cases[] = {
        {-1831 - 44 + 50, 0, 120 - 1831, 0},  // 50 left at the left border
        {0, -1030 + 30, 44, 120 - 1030},      // 30 left at the top
        {0, 1030 - 60, 44, 1080 - 170},       // 60 left above the tool bar's share
    };
    for (const Case& c : cases) {
        PictureView v = Fitted("1280*720");
        DragBy(v, c.dx, c.dy);
        EXPECT_TRUE(PullBack(v, kScreen));
        EXPECT_EQ(v.x, c.x) << c.dx << "," << c.dy;
        EXPECT_EQ(v.y, c.y) << c.dx << "," << c.dy;
    }

    // A click without a move leaves a picture on the screen where it is;
    // an emptied picture is not checked at all.
    PictureView still = Fitted("1280*720");
    EXPECT_FALSE(PullBack(still, kScreen));
    EXPECT_EQ(still, Fitted("1280*720"));
    PictureView empty;
    empty.x = 5000;
    EXPECT_FALSE(PullBack(empty, kScreen));
}

}  // namespace
}  // namespace crest::booth
