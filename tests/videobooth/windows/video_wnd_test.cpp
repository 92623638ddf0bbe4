// The video window offscreen, its pictures going to a recording sink: open
// and stop a camera, the lists, a refused camera logged, the tip over the
// whole window with the settings window disabled, the render window
// following the picture's container.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bar_order.h"
#include "dorided/booth_log.h"
#include "dorided/video_wnd.h"
#include "fake_camera_env.h"
#include "harness/ui_test.h"
#include "platform/win/window.h"
#include "recording_sink.h"

namespace crest::booth {
namespace {

using testing::Camera;

// Each test makes its own VideoWnd against two fake cameras: "Doc Camera", which opens, and
// "Held", which is listed but refuses to open. No real device or display is touched, because
// pictures end in sinks_, where a test can count them and read their pixels.
class VideoWndTest : public harness::UiTest {
  protected:
    // The cameras and the sink factory must be in place before a test creates its window, since
    // OpenDevice depends on both.
    void SetUp() override {
        UiTest::SetUp();
        media::FakeCamera held = Camera("Held", {"640*480"});
        held.refuse = true;
        media::InstallFakeCameras({Camera("Doc Camera", {"320*240", "640*480"}), held});
        VideoWnd::SetFrameSinkFactory(sinks_.Factory());
    }
    // Undoes SetUp in reverse order. The factory is static state of VideoWnd, so it would
    // otherwise outlive this fixture's sinks_ and reach into the next test.
    void TearDown() override {
        VideoWnd::SetFrameSinkFactory({});
        media::RemoveFakeCameras();
        UiTest::TearDown();
    }
    // Returns the whole current log file, or an empty text when it cannot be opened. Lines of
    // earlier tests may be in it too, so callers search for a fragment instead of comparing the
    // whole text.
    static std::string LogText() {
        std::ifstream in(BoothLog().CurrentFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing::RecordingSinks sinks_;  // before the windows, whose pipelines hold its sinks
};

TEST_F(VideoWndTest, OpensAndStopsACameraAndListsCamerasAndSizes) {
    ui::Owned<VideoWnd> video;
    ASSERT_NE(video.Create(0, "VedioWnd", {win::Rect{0, 0, 317, 200}, true}), 0u);
    // The render window is a child that fills the 317 by 200 client area from the start, before
    // any camera is open.
    const win::Hwnd render = video.GetRenderWindow();
    ASSERT_NE(render, 0u);
    EXPECT_EQ(win::GetWindowText(render), "MFC");
    EXPECT_EQ(win::GetParent(render), video.GetHWND());
    EXPECT_EQ(win::GetWindowInfo(render)->rect, (win::Rect{0, 0, 317, 200}));

    std::vector<std::string> names, sizes;
    video.ListDevices(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Doc Camera", "Held"}));
    video.ListSizes("Doc Camera", sizes);
    EXPECT_EQ(sizes, (std::vector<std::string>{"320*240", "640*480"}));

    ASSERT_TRUE(video.OpenDevice(0, "Doc Camera", "320*240"));
    EXPECT_TRUE(video.camera().IsRunning());
    ASSERT_TRUE(sinks_.WaitRendered(3));
    video.RotateVideo(false);
    video.SetBrightness(70);
    EXPECT_EQ(video.GetBrightness(), 70);
    // Pictures arrive asynchronously, so an upright one may still come after RotateVideo. A width
    // of 240 marks the first turned picture, as 320*240 becomes 240 wide and 320 high.
    ASSERT_TRUE(testing::WaitFor([&] { return sinks_.Last().width == 240; }));
    // The bars of a turned picture run from top to bottom, hence the final true. The lambda holds
    // a copy of one picture, so newer ones arriving meanwhile cannot mix into the reading.
    EXPECT_EQ(testing::BarOrder([p = sinks_.Last()](int x, int y) { return p.RgbAt(x, y); }, 240,
                                320, true),
              "RGYBMC");

    // Another size keeps the turn and the brightness.
    video.StopDevice();
    EXPECT_FALSE(video.camera().IsRunning());
    ASSERT_TRUE(video.OpenDevice(0, "Doc Camera", "640*480"));
    // The count goes on from the first run, so the wait is for two pictures beyond it; an absolute
    // number could be met by old ones. The turned 640*480 picture is then 480 wide.
    const int before = sinks_.Rendered();
    ASSERT_TRUE(sinks_.WaitRendered(before + 2));
    EXPECT_EQ(sinks_.Last().width, 480);
    EXPECT_EQ(video.GetBrightness(), 70);

    // Destroying the window stops the camera first.
    video.Destroy();
    EXPECT_FALSE(video.camera().IsRunning());
    // Exactly one destroy per sink: 0 would mean a leaked sink, 2 a double release.
    for (const auto& s : sinks_.Sinks()) EXPECT_EQ(s.destroys, 1);
    EXPECT_FALSE(win::IsWindow(render));
}

TEST_F(VideoWndTest, ARefusedCameraIsLoggedWithItsReason) {
    ui::Owned<VideoWnd> video;
    ASSERT_NE(video.Create(0, "VedioWnd", {win::Rect{0, 0, 317, 200}, true}), 0u);
    // The open has to return false and leave the camera stopped, and the log has to hold both the
    // reason and the attempt with its camera name and size.
    EXPECT_FALSE(video.OpenDevice(1, "Held", "640*480"));
    EXPECT_FALSE(video.camera().IsRunning());
    EXPECT_NE(LogText().find(
                  "打开设备失败：CFFmpegHelper::OpenVideoDevice() Couldn't open input stream."),
              std::string::npos)
        << LogText();
    EXPECT_NE(LogText().find(": 打开设备: 0,Held,640*480"), std::string::npos) << LogText();
}

TEST_F(VideoWndTest, TheTipCoversTheWholeHeightAndDisablesTheSettingsWindow) {
    // Stands in for the settings window with default handling only, so a change of its enabled
    // state must come from the video window. It is declared before the window that uses it and
    // outlives it.
    class Plain : public win::WindowProc {
        win::Lresult Handle(win::Message& m) override { return win::DefWindowProc(m); }
    } proc;
    // The handle is never passed to the video window, so ShowTip has to find this window by
    // itself.
    const win::Hwnd settings =
        win::CreateWindow(win::WindowSpec::Of("ParamSetWnd", "ParamSetWnd"), &proc);
    ASSERT_NE(settings, 0u);

    ui::Owned<VideoWnd> video;
    ASSERT_NE(video.Create(0, "VedioWnd", {win::Rect{0, 0, 317, 400}, true}), 0u);
    video.ShowTip(true, "正在切换摄像头...");
    auto* tip = video.Find<ui::Control>("tip");
    auto* text = video.Find<ui::Label>("tiptext");
    // Layout runs later in the UI loop, so the tip's position is only checked once its height has
    // reached the full 400.
    harness::WaitUntilUi([&] { return tip->GetPos().height() == 400; });
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_EQ(tip->GetPos(), QRect(0, 0, 317, 400));
    EXPECT_EQ(text->GetPos().height(), 400);
    EXPECT_EQ(text->GetText(), "正在切换摄像头...");
    EXPECT_FALSE(win::IsWindowEnabled(settings));

    video.ShowTip(false, "");
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_FALSE(win::IsWindowEnabled(settings)) << "the client window enables it again";
    win::DestroyWindow(settings);
}

TEST_F(VideoWndTest, HidingThePictureHidesTheRenderWindow) {
    ui::Owned<VideoWnd> video;
    ASSERT_NE(video.Create(0, "VedioWnd", {win::Rect{0, 0, 317, 200}, true}), 0u);
    const win::Hwnd render = video.GetRenderWindow();
    EXPECT_TRUE(win::IsWindowVisible(render));
    video.ShowVideo(false);
    EXPECT_FALSE(win::IsWindowVisible(render));
    video.ShowVideo(true);
    EXPECT_TRUE(win::IsWindowVisible(render));
    // The new size also reaches the render window through the layout, so the test waits for the
    // width before it compares the full rectangle.
    video.ResizeClient(640, 360);
    harness::WaitUntilUi([&] { return win::GetWindowInfo(render)->rect.width == 640; });
    EXPECT_EQ(win::GetWindowInfo(render)->rect, (win::Rect{0, 0, 640, 360}));
    // No camera was opened in this test, so this call has to cope without a picture.
    video.InvalidateVideo();
}

}  // namespace
}  // namespace crest::booth
