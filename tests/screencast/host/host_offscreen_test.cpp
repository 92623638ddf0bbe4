// The receiver bound to a window of the window layer with no X server
// (offscreen): there is no native window to draw into, yet the pictures are
// decoded, and the host hears of the sender's going once.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cast_host_window.h"
#include "host_binding.h"
#include "log_watch.h"
#include "platform/win/native_window.h"
#include "screencast/cast_log.h"
#include "screencast/screen_cast_receiver.h"
#include "sender_process.h"

namespace crest::cast {
namespace {

using testing::CountOf;

class LayerHostOffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetCastLogBase(std::filesystem::current_path().string());
        // SDL's video subsystem without a display: the receiver's drawing side
        // starts, and finds no window to draw into.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");  // and no X server either, whatever the desktop has
        testing::EnsureApplication();
        ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    }
};

TEST_F(LayerHostOffscreenTest, DecodesWithoutANativeWindowAndTellsTheHostOnce) {
    testing::CastHostWindow host;
    const win::Hwnd hwnd = host.Create(0, "屏幕投影", {win::Rect{0, 0, 0, 0}, true});
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(win::NativeWindowId(hwnd), 0u);

    ScreenCastReceiver receiver(BindHostWindow(reinterpret_cast<void*>(hwnd)));
    ReceiverSettings settings;
    settings.bind_address = "127.0.0.1";
    settings.poll_interval = std::chrono::milliseconds(20);
    settings.decode_pause = std::chrono::milliseconds(0);
    ASSERT_TRUE(receiver.Init(0, "", settings));
    ASSERT_TRUE(receiver.Run());
    {
        testing::SenderProcess sender(receiver.core()->port(),
                                      {"--width", "320", "--height", "240", "--fps", "60",
                                       "--frames", "20", "--hold-input", "1"});
        ASSERT_TRUE(testing::PumpUntil([&] { return receiver.core()->stats().pictures >= 20; }))
            << receiver.core()->stats().pictures;
        EXPECT_EQ(receiver.renderer()->stats().drawn, 0u);
        EXPECT_TRUE(host.texts.empty());
        sender.CloseInput();
        EXPECT_EQ(sender.Wait(), 0);
    }
    ASSERT_TRUE(testing::PumpUntil([&] { return !host.texts.empty(); }));
    testing::PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(host.texts, std::vector<std::string>{"T|Screen|Close"});
    receiver.Stop();
}

// A handle that is no window of the layer is not posted to (the layer would
// take it for a window of another process); that nobody can be told is said
// once, when the window is bound.
TEST_F(LayerHostOffscreenTest, ForeignHandleIsNeverPostedToAndSaidOnce) {
    const testing::LogWatch watch;
    auto bound = BindHostWindow(reinterpret_cast<void*>(std::uintptr_t{0x4a00007}));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->NativeId(), 0u) << "no X server here: it names no X11 window";
    bound->SenderGone();
    bound->SenderGone();
    const std::string log = watch.Added();
    EXPECT_EQ(CountOf(log, "nobody is told when the sender goes"), 1u) << log;
    EXPECT_EQ(CountOf(log, "could not be posted"), 0u) << log;
}

}  // namespace
}  // namespace crest::cast
