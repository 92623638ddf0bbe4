// The video window under a real X server (an Xvfb of the test's own): SDL
// draws the camera's pictures into the render window, turned as set, and
// follows the render window when the layout resizes it.

#include <gtest/gtest.h>

#include "bar_order.h"
#include "dorided/video_wnd.h"
#include "fake_camera_env.h"
#include "harness/ui_test.h"
#include "harness/x_window.h"
#include "harness/xcb_session.h"
#include "platform/win/native_window.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

class VideoWndX11Test : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        session_ = new harness::XcbSession([] { harness::UiApplication(); }, "800x600x24");
    }
    static void TearDownTestSuite() { delete session_; }
    void SetUp() override {
        if (!session_->ok()) GTEST_SKIP() << "needs Xvfb: " << session_->error();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        media::FakeCamera camera = testing::Camera("Doc Camera", {"320*240"});
        camera.realtime = true;
        camera.pixel_format = "yuyv422";
        media::InstallFakeCameras({camera});
    }
    void TearDown() override { media::RemoveFakeCameras(); }

    // Grabs the render window until its bars read `order`, saving the last
    // grab as `png`.
    bool ShowsBars(win::Hwnd render, const std::string& order, bool down, const std::string& png) {
        harness::Grab grab;
        const bool seen = harness::WaitUntilUi(
            [&] {
                const auto rect = win::GetWindowInfo(render)->rect;
                grab = harness::CaptureXWindow(session_->name(), win::NativeWindowId(render),
                                               rect.width, rect.height);
                return grab.width > 0 &&
                       testing::BarOrder([&](int x, int y) { return grab.at(x, y); }, grab.width,
                                         grab.height, down) == order;
            },
            std::chrono::seconds(15));
        EXPECT_TRUE(harness::SavePng(grab, png));
        return seen;
    }

    static harness::XcbSession* session_;
};

harness::XcbSession* VideoWndX11Test::session_ = nullptr;

TEST_F(VideoWndX11Test, TheRenderWindowShowsThePictureTurnedAsSet) {
    ui::Owned<VideoWnd> video;
    ASSERT_NE(video.Create(0, "VedioWnd", {win::Rect{0, 0, 320, 240}, true}), 0u);
    const win::Hwnd render = video.GetRenderWindow();
    ASSERT_NE(win::NativeWindowId(render), 0u);
    ASSERT_TRUE(video.OpenDevice(0, "Doc Camera", "320*240"));
    EXPECT_TRUE(ShowsBars(render, "RGYBMC", false, "video_upright.png"));

    video.RotateVideo(false);
    EXPECT_TRUE(ShowsBars(render, "RGYBMC", true, "video_turned_right.png"));

    // The layout makes the render window larger: the picture fills it.
    video.ResizeClient(480, 400);
    ASSERT_TRUE(
        harness::WaitUntilUi([&] { return win::GetWindowInfo(render)->rect.width == 480; }));
    EXPECT_TRUE(ShowsBars(render, "RGYBMC", true, "video_turned_larger.png"));

    video.RotateVideo(true);
    video.RotateVideo(true);
    EXPECT_TRUE(ShowsBars(render, "CMBYGR", true, "video_turned_left.png"));
    video.StopDevice();
}

}  // namespace
}  // namespace crest::booth
