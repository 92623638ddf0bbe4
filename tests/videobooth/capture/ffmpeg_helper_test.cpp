// The camera pipeline on fake cameras into a recording sink: pictures in
// order, brightness, turns, reopening with the kept settings, twins.

#include <gtest/gtest.h>

#include <atomic>

#include "bar_order.h"
#include "dorided/ffmpeg_helper.h"
#include "fake_camera_env.h"
#include "recording_sink.h"

namespace crest::booth {
namespace {

using testing::BarOrder;
using testing::Camera;
using testing::Picture;
using testing::RecordingSinks;

constexpr win::Hwnd kWindow = 0x5107;  // any handle: the sink draws nowhere

// An empty interval switches pacing off, so no picture is dropped for coming too soon and tests
// can wait for exact counts.
CaptureSettings Unpaced() {
    CaptureSettings s;
    s.pacing_interval = {};
    return s;
}

// Reads the colour bars as letters, from left to right, or from top to bottom when down is set. An
// upright picture gives RGYBMC across; after a quarter turn the bars lie one below the other, and
// their order tells which way it was turned.
std::string Bars(const Picture& p, bool down) {
    return BarOrder([&](int x, int y) { return p.RgbAt(x, y); }, p.width, p.height, down);
}

class PipelineTest : public testing::FakeCameraTest {
  protected:
    RecordingSinks sinks_;  // before the helpers, which hold its sinks
};

// The two halves of the scale have different steps: above 50 each unit adds 0.004 (70 gives 20 *
// 0.004 = 0.08), below 50 each takes away 0.002 (25 gives 25 * 0.002 = 0.05). Values outside 0 to
// 100 are clamped before the filter text is made.
TEST(Brightness, StoresTheClampedValueAndItsFilter) {
    const struct {
        int value, stored;
        bool on;
        const char* description;
    } cases[] = {
        {70, 70, true, "eq=brightness=0.080000[out]"},
        {120, 100, true, "eq=brightness=0.200000[out]"},
        {0, 0, true, "eq=brightness=-0.100000[out]"},
        {-7, 0, true, "eq=brightness=-0.100000[out]"},
        {25, 25, true, "eq=brightness=-0.050000[out]"},
        {50, 50, false, "eq=brightness=-0.050000[out]"},  // off; the last filter stays
    };
    CFFmpegHelper camera;
    EXPECT_EQ(camera.GetBrightness(), 50);
    EXPECT_FALSE(camera.IsFilterOn());
    // One helper runs through all cases, so their order matters: the last expects the text left by
    // the case for 25.
    for (const auto& c : cases) {
        camera.SetBrightness(c.value);
        EXPECT_EQ(camera.GetBrightness(), c.stored) << c.value;
        EXPECT_EQ(camera.IsFilterOn(), c.on) << c.value;
        EXPECT_EQ(camera.GetFilterDescription(), c.description) << c.value;
    }
}

// Rotate(true) takes 90 degrees away and Rotate(false) adds 90, modulo 360, so the first left turn
// goes from 0 to 270 and not to -90. No camera has to be open for this.
TEST(Rotation, QuarterTurnsWrapAround) {
    CFFmpegHelper camera;
    std::vector<int> angles;
    for (int i = 0; i < 4; ++i) {
        camera.Rotate(true);
        angles.push_back(camera.GetRotation());
    }
    EXPECT_EQ(angles, (std::vector<int>{270, 180, 90, 0}));
    camera.Rotate(true);
    // The step back from 270 reaches 360, which must be stored as 0.
    camera.Rotate(false);
    EXPECT_EQ(camera.GetRotation(), 0);
}

TEST_F(PipelineTest, PicturesArriveInOrderAtTheCamerasSize) {
    media::FakeCamera camera = Camera("Cam", {"320*240"});
    camera.pixel_format = "yuyv422";  // as cameras deliver; the pipeline converts
    media::InstallFakeCameras({camera});
    CFFmpegHelper helper(Unpaced());
    helper.SetFrameSinkFactory(sinks_.Factory());
    ASSERT_TRUE(helper.OpenVideoDevice("Cam", "320*240", kWindow, 0)) << helper.GetErrorText();
    helper.StartDecoding();
    EXPECT_TRUE(helper.IsRunning());
    ASSERT_TRUE(sinks_.WaitRendered(30));
    // Stop comes before the checks because it ends the decoding thread and destroys the sink; only
    // then is the record final and the count of destroys settled.
    helper.Stop();
    EXPECT_FALSE(helper.IsRunning());

    const auto stamps = sinks_.Stamps();
    // The comparison is strict, so a picture delivered twice fails as well as one out of order.
    for (std::size_t i = 1; i < stamps.size(); ++i) ASSERT_LT(stamps[i - 1], stamps[i]) << i;
    ASSERT_EQ(sinks_.SinkCount(), 1);
    EXPECT_EQ(sinks_.Sinks()[0].width, 320);
    EXPECT_EQ(sinks_.Sinks()[0].height, 240);
    EXPECT_EQ(sinks_.Sinks()[0].destroys, 1);
    EXPECT_EQ(Bars(sinks_.Last(), false), "RGYBMC");
}

TEST_F(PipelineTest, ATurnRemakesTheSinkTurnedAndPhotosAreTurnedWithoutBrightness) {
    media::InstallFakeCameras({Camera("Cam", {"1280*720"})});
    CFFmpegHelper helper(Unpaced());
    helper.SetFrameSinkFactory(sinks_.Factory());
    ASSERT_TRUE(helper.OpenVideoDevice("Cam", "1280*720", kWindow, 0)) << helper.GetErrorText();
    helper.StartDecoding();
    ASSERT_TRUE(sinks_.WaitRendered(1));
    helper.Rotate(false);
    helper.SetBrightness(100);
    // Both conditions are needed: the second sink exists before it has drawn anything, and until
    // then the last picture is still 1280 wide.
    ASSERT_TRUE(
        testing::WaitFor([&] { return sinks_.SinkCount() == 2 && sinks_.Last().width == 720; }));
    // Waiting for three more pictures shows that the pipeline keeps running on the new sink after
    // the turn.
    const int before = sinks_.Rendered();
    ASSERT_TRUE(sinks_.WaitRendered(before + 3));

    // The sink at 0 was made for the upright picture; the one at 1 replaced it with the sides
    // swapped.
    const auto sink = sinks_.Sinks()[1];
    EXPECT_EQ(sink.width, 720);
    EXPECT_EQ(sink.height, 1280);
    EXPECT_EQ(sinks_.Sinks()[0].destroys, 1);
    const Picture shown = sinks_.Last();
    EXPECT_EQ(shown.width, 720);
    EXPECT_EQ(shown.height, 1280);
    EXPECT_EQ(Bars(shown, true), "RGYBMC");  // turned right: red on top
    helper.Stop();
}

TEST_F(PipelineTest, AReopenKeepsBrightnessAndTurnFromTheFirstPicture) {
    media::InstallFakeCameras({Camera("Cam", {"320*240"})});
    double plainLuma = 0;
    {
        // This run without settings measures the brightness to compare with. The first picture is
        // used on both sides, since the test pattern changes from picture to picture.
        RecordingSinks plain;
        CFFmpegHelper helper(Unpaced());
        helper.SetFrameSinkFactory(plain.Factory());
        ASSERT_TRUE(helper.OpenVideoDevice("Cam", "320*240", kWindow, 0));
        helper.StartDecoding();
        ASSERT_TRUE(plain.WaitRendered(1));
        helper.Stop();
        plainLuma = plain.First().MeanLuma();  // testsrc2's first picture
    }

    CFFmpegHelper helper(Unpaced());
    helper.SetFrameSinkFactory(sinks_.Factory());
    ASSERT_TRUE(helper.OpenVideoDevice("Cam", "320*240", kWindow, 0));
    // Without keeping both settings, the second open below could not be expected to start turned
    // and brightened.
    helper.SetKeepSettings(true, true);
    helper.StartDecoding();
    helper.SetBrightness(70);
    helper.Rotate(true);
    ASSERT_TRUE(sinks_.WaitRendered(1));
    helper.Stop();
    EXPECT_EQ(helper.GetBrightness(), 70);
    EXPECT_EQ(helper.GetRotation(), 270);

    // A new recorder holds nothing from the first run, so its first picture is really the first
    // one after the reopen.
    RecordingSinks again;
    helper.SetFrameSinkFactory(again.Factory());
    ASSERT_TRUE(helper.OpenVideoDevice("Cam", "320*240", kWindow, 0));
    helper.StartDecoding();
    ASSERT_TRUE(again.WaitRendered(1));
    helper.Stop();
    // Checking every sink, not just the last, catches a reopen that starts upright and turns only
    // afterwards.
    for (const auto& s : again.Sinks()) {
        EXPECT_EQ(s.width, 240);
        EXPECT_EQ(s.height, 320);
        EXPECT_EQ(s.destroys, 1);
    }
    const Picture first = again.First();
    EXPECT_EQ(first.width, 240);
    EXPECT_EQ(Bars(first, true), "CMBYGR");       // turned left: cyan on top
    EXPECT_GT(first.MeanLuma(), plainLuma + 10);  // +0.08 brightness is about +20
}

// A camera is opened by its name and its number among cameras of that name, while the caller
// passes the position in the whole list. In A, Twin, B, Twin position 3 has one Twin before it, so
// its number is 1; position 1 has none, so it is 0.
TEST_F(PipelineTest, TwinsAreNumberedAmongCamerasOfTheirName) {
    media::InstallFakeCameras({Camera("A", {"320*240"}), Camera("Twin", {"320*240"}),
                               Camera("B", {"320*240"}), Camera("Twin", {"320*240"}, 15)});
    std::atomic<int> listings{0};
    CaptureSettings settings = Unpaced();
    settings.list_devices = [&] {
        ++listings;
        return std::vector<std::string>{"A", "Twin", "B", "Twin"};
    };
    const struct {
        int index;
        const char* name;
        int number;
        int listings;
    } cases[] = {{3, "Twin", 1, 1}, {1, "Twin", 0, 1}, {0, "Twin", 0, 0}, {2, "B", 0, 1}};
    for (const auto& c : cases) {
        CFFmpegHelper helper(settings);
        // The counter is shared by all cases through the callback and has to start again at zero
        // for each.
        listings = 0;
        EXPECT_TRUE(helper.OpenVideoDevice(c.name, "320*240", kWindow, c.index)) << c.index;
        EXPECT_EQ(helper.GetDeviceNumber(), c.number) << c.index;
        EXPECT_EQ(listings, c.listings) << c.index;
    }
    // Without a list of its own the helper asks the enumerator.
    CFFmpegHelper plain;
    EXPECT_TRUE(plain.OpenVideoDevice("Twin", "320*240", kWindow, 3));
    EXPECT_EQ(plain.GetDeviceNumber(), 1);
}

TEST_F(PipelineTest, AFailedOpenSaysWhy) {
    media::FakeCamera held = Camera("Held", {"640*480"});
    // The camera is listed but refuses to open, so the failure comes from the input stream and not
    // from an unknown name.
    held.refuse = true;
    media::InstallFakeCameras({held});
    CFFmpegHelper helper;
    EXPECT_FALSE(helper.OpenVideoDevice("Held", "640*480", kWindow, 0));
    EXPECT_EQ(helper.GetErrorText(),
              "CFFmpegHelper::OpenVideoDevice() Couldn't open input stream.");
    // A missing argument leaves the last error text.
    EXPECT_FALSE(helper.OpenVideoDevice("Held", "640*480", 0, 0));
    EXPECT_FALSE(helper.OpenVideoDevice("", "640*480", kWindow, 0));
    EXPECT_FALSE(helper.OpenVideoDevice("Held", "", kWindow, 0));
    EXPECT_EQ(helper.GetErrorText(),
              "CFFmpegHelper::OpenVideoDevice() Couldn't open input stream.");
    EXPECT_FALSE(helper.IsRunning());
}

TEST_F(PipelineTest, AStreamThatEndsLeavesTheHelperRunningUntilStopped) {
    media::FakeCamera ending = Camera("Short", {"320*240"}, 10);
    // One second at 10 pictures a second gives the 10 pictures expected below.
    ending.duration = 1;
    media::InstallFakeCameras({ending});
    CFFmpegHelper helper(Unpaced());
    helper.SetFrameSinkFactory(sinks_.Factory());
    ASSERT_TRUE(helper.OpenVideoDevice("Short", "320*240", kWindow, 0));
    helper.StartDecoding();
    // The sink is destroyed when the stream ends, before any call to Stop, so this wait also
    // guarantees that no further picture can change the count.
    ASSERT_TRUE(testing::WaitFor(
        [&] { return sinks_.SinkCount() == 1 && sinks_.Sinks()[0].destroys == 1; }));
    EXPECT_EQ(sinks_.Rendered(), 10);
    // Running means started and not yet stopped, not that pictures still arrive; a caller must
    // call Stop even after the camera has ended.
    EXPECT_TRUE(helper.IsRunning());
    helper.Stop();
    EXPECT_FALSE(helper.IsRunning());
    // Stop must not destroy the sink a second time.
    EXPECT_EQ(sinks_.Sinks()[0].destroys, 1);
}

// Stopping at once may catch the thread before its first picture. Repeating it on one helper gives
// that race 20 chances and shows that the helper can be opened again after each stop.
TEST_F(PipelineTest, StopRightAfterStartWaitsForTheThread) {
    media::InstallFakeCameras({Camera("Cam", {"320*240"})});
    CFFmpegHelper helper(Unpaced());
    helper.SetFrameSinkFactory(sinks_.Factory());
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(helper.OpenVideoDevice("Cam", "320*240", kWindow, 0));
        helper.StartDecoding();
        helper.Stop();
        EXPECT_FALSE(helper.IsRunning());
    }
    const auto all = sinks_.Sinks();
    // Each round makes exactly one sink, however early the stop comes, and each sink is destroyed
    // once.
    EXPECT_EQ(all.size(), 20u);
    for (const auto& s : all) EXPECT_EQ(s.destroys, 1);
}

}  // namespace
}  // namespace crest::booth
