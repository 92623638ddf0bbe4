// The pen tools' and the blackboard pages' rules, without windows.
#include <gtest/gtest.h>

#include "deskpanel/board/board_pages.h"
#include "deskpanel/board/pen_tools.h"

namespace deskpanel {
namespace {

// The start block differs from each expected width and colour, so a field changed by mistake
// shows. Options 1 to 3 replace the last value only, the colour options the first three only.
// Names must match in full: "option_01" is not option 1 and "option_4x" is not option 4.
TEST(PenTools, OptionsSetWidthOrColourAndOtherNamesNothing) {
    const PenStyleBlock start{1, 2, 3, 7};
    struct Case {
        const char* option;
        PenStyleBlock pen;
    } cases[] = {
        {"option_1", {1, 2, 3, 5}},
        {"option_2", {1, 2, 3, 10}},
        {"option_3", {1, 2, 3, 15}},
        {"option_4", {242, 24, 24, 7}},
        {"option_5", {255, 213, 0, 7}},
        {"option_10", {48, 108, 0, 7}},
        {"option_15", {255, 255, 255, 7}},
        {"option_16", start},
        {"option_0", start},
        {"option_01", start},
        {"option_", start},
        {"option_4x", start},
        {"select", start},
        {"", start},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyPenOption(c.option, start), c.pen) << c.option;
    EXPECT_EQ(DefaultPen(PenMode::kEboard), (PenStyleBlock{255, 255, 255, 5}));
    EXPECT_EQ(DefaultPen(PenMode::kDesktop), (PenStyleBlock{242, 24, 24, 5}));
}

// The second argument is the current size, which codes outside 1 to 3 leave as it is. A size that
// is none of the three, such as 50, still gets a picture.
TEST(PenTools, EraserCodesAndTheirPictures) {
    EXPECT_EQ(EraserSizeFromCode(1, 96), 64);
    EXPECT_EQ(EraserSizeFromCode(2, 64), 96);
    EXPECT_EQ(EraserSizeFromCode(3, 64), 128);
    EXPECT_EQ(EraserSizeFromCode(0, 96), 96);
    EXPECT_EQ(EraserSizeFromCode(4, 128), 128);
    EXPECT_STREQ(EraserPicture(96), "eboard/52.png");
    EXPECT_STREQ(EraserPicture(50), "eboard/48.png");
}

// The knob rests at 18 and travels to 158 at most. A slide of 139 puts it at 157 and the release
// sends it back to 18; 140 reaches 158 and clears, leaving it at 19. With no slide, or one to the
// left, the release names no new position.
TEST(ClearKnob, ASlideOf140ClearsAndAShorterOneReturns) {
    struct Case {
        int slide;
        bool clear;
        std::optional<int> knobAfter;
    } cases[] = {{139, false, 18}, {140, true, 19},          {400, true, 19},
                 {1, false, 18},   {0, false, std::nullopt}, {-30, false, std::nullopt}};
    for (const Case& c : cases) {
        ClearKnob knob;
        knob.OnPress(30, true);
        const auto moved = knob.OnMove(30 + c.slide);
        ASSERT_TRUE(moved);
        EXPECT_EQ(*moved, std::clamp(18 + c.slide, 18, 158)) << c.slide;
        const ClearKnob::Release r = knob.OnRelease();
        EXPECT_EQ(r.clear, c.clear) << c.slide;
        EXPECT_EQ(r.knobX, c.knobAfter) << c.slide;
    }
    // A press beside the knob drags nothing.
    ClearKnob knob;
    knob.OnPress(30, false);
    EXPECT_FALSE(knob.OnMove(300));
    EXPECT_FALSE(knob.OnRelease().clear);
}

TEST(HandleDrag, StaysOnTheScreenAndOnlyAStillPressToggles) {
    HandleDrag drag;
    drag.OnPress({10, 10}, {400, 600, 78, 78});
    auto m = drag.OnMove({10 + 5000, 10 - 5000}, 1280, 800);
    ASSERT_TRUE(m);
    // The right limit leaves 60 of the handle's 78 pixels on the screen, so its x is 1220. The
    // tool bar begins 60 further right, at 1280, and is centred on the handle's height: (78 - 64)
    // / 2 = 7.
    EXPECT_EQ(m->handle, (crest::win::Rect{1280 - 60, 0, 78, 78}));
    EXPECT_EQ(m->toolBar, (crest::win::Rect{1280, 7, 427, 64}));
    m = drag.OnMove({10 - 9000, 10 + 9000}, 1280, 800);
    EXPECT_EQ(m->handle, (crest::win::Rect{0, 800 - 78, 78, 78}));
    drag.OnRelease();
    EXPECT_FALSE(drag.ClickToggles());
    EXPECT_FALSE(drag.OnMove({50, 50}, 1280, 800));  // released: no drag

    drag.OnPress({10, 10}, {400, 600, 78, 78});
    // A move that ends where the press began does not count as a drag, so the release still
    // toggles.
    drag.OnMove({10, 10}, 1280, 800);
    drag.OnRelease();
    EXPECT_TRUE(drag.ClickToggles());
}

TEST(BoardPages, EachPictureKeepsItsOwnPageNumber) {
    BoardPages pages("/b/temp/");
    EXPECT_EQ(pages.current(), 1);
    EXPECT_EQ(pages.total(), 1);
    EXPECT_EQ(pages.CurrentKey(), 2);
    EXPECT_FALSE(pages.CanPageUp() || pages.CanPageDown());
    // Each round pictures the page being left and then adds one, which takes the board from page 1
    // to page 5.
    for (int i = 0; i < 4; ++i) {
        pages.PictureTaken(pages.current());
        ASSERT_TRUE(pages.Add());
    }
    EXPECT_EQ(pages.total(), 5);
    pages.GoTo(2);
    // "add" on page 2 of 5 pictures page 2 under its own number.
    EXPECT_EQ(pages.PicturePath(pages.current()), "/b/temp/2.bmp");
    pages.PictureTaken(pages.current());
    ASSERT_TRUE(pages.Add());
    // A new page goes to the end, not behind page 2.
    EXPECT_EQ(pages.current(), 6);
    pages.PictureTaken(6);
    // One entry for each page in page order, although page 2 was reported twice and page 5 not at
    // all.
    ASSERT_EQ(pages.Pictures().size(), 6u);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(pages.Pictures()[n - 1], "/b/temp/" + std::to_string(n) + ".bmp");

    // Ends because Add refuses an eleventh page; the total then stays at 10, and GoTo brings 0 and
    // 11 back to pages 1 and 10.
    while (pages.Add()) {
    }
    EXPECT_EQ(pages.total(), 10);
    EXPECT_FALSE(pages.Add());
    EXPECT_EQ(pages.total(), 10);
    pages.GoTo(0);
    EXPECT_EQ(pages.current(), 1);
    pages.GoTo(11);
    EXPECT_EQ(pages.current(), 10);
    EXPECT_EQ(BoardPages::ListHeight(3), 330);
    EXPECT_EQ(SavedPageName("20261227103000", 2), "eboard.20261227103000_2.bmp");
}

}  // namespace
}  // namespace deskpanel
