// The receiver bound to a window of the window layer under a real X server
// (an Xvfb of the test's own), as the teacher program binds its screen-cast
// window: the pictures appear in the window, and when the sender closes the
// window is cleared and gets "T|Screen|Close" once.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "cast_host_window.h"
#include "harness/xcb_session.h"
#include "host_binding.h"
#include "picture_check.h"
#include "platform/win/native_window.h"
#include "screencast/cast_log.h"
#include "screencast/screen_cast_receiver.h"
#include "sender_process.h"

namespace crest::cast {
namespace {

using testing::kHostHeight;
using testing::kHostWidth;

class LayerHostX11Test : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session_ = new harness::XcbSession(testing::EnsureApplication); }
    static void TearDownTestSuite() { delete session_; }
    void SetUp() override {
        if (!session_->ok()) GTEST_SKIP() << "needs Xvfb: " << session_->error();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        SetCastLogBase(std::filesystem::current_path().string());
    }

    testing::Grab GrabHost(std::uint64_t id, const std::string& png) {
        testing::Grab grab = testing::CaptureXWindow(session_->name(), id, kHostWidth, kHostHeight);
        EXPECT_TRUE(testing::SavePng(grab, png));
        return grab;
    }

    static harness::XcbSession* session_;
};

harness::XcbSession* LayerHostX11Test::session_ = nullptr;

TEST_F(LayerHostX11Test, ShowsPicturesAndTellsTheHostOnceWhenTheSenderCloses) {
    testing::CastHostWindow host;
    const win::Hwnd hwnd = host.Create(0, "屏幕投影", {win::Rect{0, 0, 0, 0}, true});
    ASSERT_NE(hwnd, 0u);
    testing::PumpFor(std::chrono::milliseconds(200));  // mapped and painted
    const std::uint64_t id = win::NativeWindowId(hwnd);
    ASSERT_NE(id, 0u);

    ScreenCastReceiver receiver(BindHostWindow(reinterpret_cast<void*>(hwnd)));
    ReceiverSettings settings;
    settings.bind_address = "127.0.0.1";
    settings.poll_interval = std::chrono::milliseconds(20);
    ASSERT_TRUE(receiver.Init(0, "", settings));
    ASSERT_TRUE(receiver.Run());
    SdlRenderer& renderer = *receiver.renderer();
    const PictureRect centred{160, 80, 320, 240};
    {
        testing::SenderProcess sender(receiver.core()->port(),
                                      {"--width", "320", "--height", "240", "--fps", "30"});
        ASSERT_TRUE(testing::PumpUntil([&] { return renderer.stats().drawn >= 10; }));
        EXPECT_EQ(renderer.last_rect(), centred);
        testing::PumpFor(std::chrono::milliseconds(100));
        testing::ExpectPictureAt(GrabHost(id, "layer_host.png"), centred);
        EXPECT_TRUE(host.texts.empty());
    }  // the sender is killed: its connection ends
    ASSERT_TRUE(testing::PumpUntil([&] { return !host.texts.empty(); }));
    testing::PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(host.texts, std::vector<std::string>{"T|Screen|Close"});
    EXPECT_GE(renderer.stats().clears, 1u);
    const testing::Grab cleared = GrabHost(id, "layer_host_cleared.png");
    ASSERT_GT(cleared.width, 0);
    EXPECT_TRUE(testing::Near(cleared.at(kHostWidth / 2, kHostHeight / 2), 0, 0, 0));
    receiver.Stop();
}

}  // namespace
}  // namespace crest::cast
