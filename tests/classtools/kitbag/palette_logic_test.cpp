#include <gtest/gtest.h>

#include "kitbag/helpers.h"
#include "kitbag/palette_logic.h"

namespace kitbag {
namespace {

TEST(PaletteLogic, PlacementAndStrip) {
    const Rect4 anchor{1700, 1000, 1900, 1060};
    // The strip is the anchor's rightmost 80 pixels: 1900 - 80 = 1820, at the anchor's full
    // height.
    EXPECT_EQ(AnchorStrip(anchor), (Rect4{1820, 1000, 1900, 1060}));
    // The top follows the anchor, whatever the cursor's height.
    for (int cursor_y : {0, 500, 1040})
        EXPECT_EQ(PalettePlacement({1800, cursor_y}, anchor), (Rect4{1340, 680, 1840, 1000}));

    const Rect4 strip = AnchorStrip(anchor);
    // 1821 is the first column inside the strip, since its borders do not count as a hit.
    EXPECT_TRUE(IsSecondClickOnAnchor({1900 - 79, 1030}, strip));
    EXPECT_FALSE(IsSecondClickOnAnchor({1820, 1030}, strip));  // on the border
    EXPECT_FALSE(IsSecondClickOnAnchor({1850, 1000}, strip));
    EXPECT_FALSE(IsSecondClickOnAnchor({1700, 1030}, strip));  // the button's left part
}

TEST(PaletteLogic, OutsideToolPathAndArguments) {
    EXPECT_EQ(MindaxisProgram(), GetExeDir() + "Mindaxis/mindaxis");
    EXPECT_EQ(MindaxisArguments(false, 4242, 77), "4242  0|1  1  0");
    // The mode changes two things: which of the two numbers leads the text, and whether the digit
    // before the bar is 0 or 1.
    EXPECT_EQ(MindaxisArguments(true, 4242, 77), "77  1|1  1  0");
}

}  // namespace
}  // namespace kitbag
