// Photos of the live picture: written turned like the screen and read back
// with OpenCV; refused at once when stopped; never waiting past the camera's end.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "bar_order.h"
#include "dorided/ffmpeg_helper.h"
#include "fake_camera_env.h"
#include "harness/temp_dir.h"
#include "recording_sink.h"

namespace crest::booth {
namespace {

using testing::Camera;
using testing::RecordingSinks;

constexpr win::Hwnd kWindow = 0x5107;

std::string Bars(const cv::Mat& bgr, bool down) {
    return testing::BarOrder(
        [&](int x, int y) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            return static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
        },
        bgr.cols, bgr.rows, down);
}

double MeanLuma(const cv::Mat& bgr) {
    cv::Mat yuv;
    cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YUV_I420);
    return cv::mean(yuv(cv::Rect(0, 0, bgr.cols, bgr.rows)))[0];
}

class TakePhotoTest : public testing::FakeCameraTest {
  protected:
    // Opens and starts `camera` (installed alone) into the recording sinks.
    void Start(CFFmpegHelper& helper, const media::FakeCamera& camera, const std::string& size) {
        media::InstallFakeCameras({camera});
        helper.SetFrameSinkFactory(sinks_.Factory());
        ASSERT_TRUE(helper.OpenVideoDevice(camera.name, size, kWindow, 0)) << helper.GetErrorText();
        helper.SetKeepSettings(true, true);
        helper.StartDecoding();
        ASSERT_TRUE(sinks_.WaitRendered(1));
    }

    RecordingSinks sinks_;
    harness::TempDir dir_;
};

TEST_F(TakePhotoTest, APhotoIsTurnedLikeTheScreenWithoutTheBrightness) {
    CaptureSettings settings;
    settings.pacing_interval = {};
    CFFmpegHelper helper(settings);
    Start(helper, Camera("Cam", {"1280*720"}), "1280*720");
    const double plainLuma = sinks_.Last().MeanLuma();
    helper.SetBrightness(100);
    helper.Rotate(false);
    // The turn and the brightness reach the screen apart (a frame filtered
    // before the change may still be drawn turned): wait for both.
    ASSERT_TRUE(testing::WaitFor([&] {
        const auto last = sinks_.Last();
        return last.width == 720 && last.MeanLuma() > plainLuma + 25;
    }));

    const std::string path = dir_.File("turned.jpg");
    ASSERT_TRUE(helper.TakePhoto(path));
    const double shownLuma = sinks_.Last().MeanLuma();
    const cv::Mat photo = cv::imread(path);
    ASSERT_FALSE(photo.empty());
    EXPECT_EQ(photo.cols, 720);
    EXPECT_EQ(photo.rows, 1280);
    EXPECT_EQ(Bars(photo, true), "RGYBMC");
    // +0.2 brightness lifts the shown picture by about 50 steps; the photo is
    // taken before it.
    EXPECT_GT(shownLuma, MeanLuma(photo) + 25);
    helper.Stop();
}

TEST_F(TakePhotoTest, RefusedWhenStoppedOrUnwritableAndLongPathsAreTaken) {
    CFFmpegHelper stopped;
    EXPECT_FALSE(stopped.TakePhoto(dir_.File("a.jpg")));

    CFFmpegHelper helper;
    Start(helper, Camera("Cam", {"320*240"}), "320*240");
    EXPECT_FALSE(helper.TakePhoto(""));
    EXPECT_FALSE(helper.TakePhoto(dir_.File("no/such/folder/a.jpg")));
    EXPECT_FALSE(helper.TakePhoto(dir_.File("a.unknowntype")));

    // Deeper than the 255 bytes a fixed field would hold.
    std::string folder = dir_.path();
    while (folder.size() < 300) folder += "/" + std::string(60, 'd');
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + std::string(40, 'p') + ".png";
    ASSERT_TRUE(helper.TakePhoto(path));
    const cv::Mat photo = cv::imread(path);
    EXPECT_EQ(photo.cols, 320);
    EXPECT_EQ(photo.rows, 240);
    EXPECT_EQ(Bars(photo, false), "RGYBMC");
    helper.Stop();
    EXPECT_FALSE(helper.TakePhoto(dir_.File("b.jpg")));
}

TEST_F(TakePhotoTest, TheWaitEndsWhenTheCameraEnds) {
    CaptureSettings settings;
    settings.pacing_interval = {};
    settings.photo_timeout = std::chrono::seconds(60);
    CFFmpegHelper helper(settings);
    media::FakeCamera single = Camera("One", {"320*240"}, 25);
    single.duration = 0.04;  // one picture, then the end of the stream
    sinks_.CloseGate();      // the decoding thread waits in its first Render
    media::InstallFakeCameras({single});
    helper.SetFrameSinkFactory(sinks_.Factory());
    ASSERT_TRUE(helper.OpenVideoDevice("One", "320*240", kWindow, 0));
    helper.StartDecoding();
    ASSERT_TRUE(sinks_.WaitRendered(1));

    const auto start = std::chrono::steady_clock::now();
    auto photo =
        std::async(std::launch::async, [&] { return helper.TakePhoto(dir_.File("x.jpg")); });
    EXPECT_EQ(photo.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    sinks_.OpenGate();  // the thread reads on, finds the end and stops
    EXPECT_FALSE(photo.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("x.jpg")));
    EXPECT_TRUE(helper.IsRunning());
    // Ended by itself: a photo is refused at once.
    EXPECT_FALSE(helper.TakePhoto(dir_.File("y.jpg")));
    helper.Stop();
}

}  // namespace
}  // namespace crest::booth
