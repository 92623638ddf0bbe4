// The video player's rules: the frame, the volume and its pictures, the
// audio layout, the time text and the click gate.
#include <gtest/gtest.h>

#include "lecture/video_layout.h"
#include "lecture_testing.h"

namespace lectern {
namespace {

using testing::RectText;

// 70 % of 1920 is 1344, and 1344 * 9 / 16 is 756; centring gives 288 and 162. Fractions are
// dropped: 1366 gives 956.2, so 956, and its height 537.75 becomes 537. In full screen the whole
// screen is used.
TEST(VideoLayout, TheFrameIsSeventyPercentWideAtSixteenToNine) {
    EXPECT_EQ(RectText(ComputeVideoRect(false, 1920, 1080)), "288,162 1344x756");
    EXPECT_EQ(RectText(ComputeVideoRect(false, 1366, 768)), "205,115 956x537");
    EXPECT_EQ(RectText(ComputeVideoRect(true, 1920, 1080)), "0,0 1920x1080");
}

// The volume is the slider's value times 1.3, so the top is 130. The picture changes to loud at
// 50, and only 0 counts as mute.
TEST(VideoLayout, TheVolumeSliderAndItsPictures) {
    EXPECT_EQ(VolumeForSlider(50), 65);
    EXPECT_EQ(VolumeForSlider(100), 130);
    EXPECT_EQ(VolumeForSlider(0), 0);
    EXPECT_EQ(VolumeImages(50).normal, "Class/Video/音量高-初始.png");
    EXPECT_EQ(VolumeImages(49).normal, "Class/Video/音量低-初始.png");
    EXPECT_EQ(VolumeImages(1).hot, "Class/Video/音量低-经过.png");
    EXPECT_EQ(VolumeImages(0).normal, "Class/Video/静音-初始.png");
}

// All three are centred across the frame, for example (1344 - 280) / 2 = 532 for the picture.
TEST(VideoLayout, AudioPictureNameAndCentreButton) {
    EXPECT_EQ(RectText(AudioPictureRect(1344, 756)), "532,193 280x280");
    EXPECT_EQ(RectText(AudioNameRect(1344, 756)), "332,488 680x60");
    EXPECT_EQ(RectText(CenterButtonRect(1344, 756)), "622,248 100x100");
}

TEST(VideoLayout, TimeTexts) {
    EXPECT_EQ(ClockText(0), "00:00:00");
    // 3,723,999 ms are 3723 whole seconds, 1 h 2 min 3 s; the remaining 999 ms are dropped, not
    // rounded up.
    EXPECT_EQ(ClockText(3'723'999), "01:02:03");
    EXPECT_EQ(TimeLabelText("00:00:00", "00:01:05"),
              "<f 1><c #ffffff>00:00:00</c></f><f 1><c #cccccc>/</c></f><f 1><c "
              "#cccccc>00:01:05</c></f>");
    // While playing, the button shows the pause picture, the action a click would take.
    EXPECT_EQ(PlayButtonImages(true, false).normal,
              "res='Class/Video/暂停-初始.png' source='0,0,24,24' dest='0,5,24,29' ");
    EXPECT_EQ(PlayButtonImages(false, true).hot,
              "res='Class/Video/播放-经过.png' source='0,0,24,24' dest='5,5,29,29' ");
}

// A press arms the gate, a double click disarms it, and the timer's answer says whether to play.
TEST(VideoLayout, AClickThenADoubleClickDoesNotPlay) {
    ClickGate gate;
    gate.OnPress();
    EXPECT_TRUE(gate.OnTimer());
    gate.OnPress();
    gate.OnDoubleClick();
    EXPECT_FALSE(gate.OnTimer());
    gate.OnPress();  // the next single click plays again
    EXPECT_TRUE(gate.OnTimer());
}

}  // namespace
}  // namespace lectern
