// Pictures drawn into a real X window under a private Xvfb, checked from a
// PNG grab of the window.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "harness/xvfb_display.h"
#include "picture_check.h"
#include "screencast/cast_log.h"
#include "screencast/screen_cast_receiver.h"
#include "sender_process.h"

namespace crest::cast {
namespace {

using testing::ExpectPictureAt;
using testing::Near;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// The host's window: a plain X window of the test's own.
class TestHost : public HostWindow {
  public:
    explicit TestHost(std::uint64_t window) : window_(window) {}
    std::uint64_t NativeId() const override { return window_; }
    bool ClientSize(int& width, int& height) const override {
        width = kWindowWidth;
        height = kWindowHeight;
        return true;
    }
    void Repaint() override {}
    void SenderGone() override { ++gone; }
    std::atomic<int> gone{0};

  private:
    std::uint64_t window_;
};

template <typename Pred>
bool Eventually(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

class WindowDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetCastLogBase(std::filesystem::current_path().string());
        if (!xvfb.ok()) GTEST_SKIP() << "needs Xvfb: " << xvfb.error();
        ::setenv("DISPLAY", xvfb.name().c_str(), 1);
        window = std::make_unique<testing::TestXWindow>(xvfb.name(), kWindowWidth, kWindowHeight);
        ASSERT_TRUE(window->ok());
        auto owned = std::make_unique<TestHost>(window->id());
        host = owned.get();
        receiver = std::make_unique<ScreenCastReceiver>(std::move(owned));
        ReceiverSettings settings;
        settings.bind_address = "127.0.0.1";
        settings.poll_interval = std::chrono::milliseconds(20);
        ASSERT_TRUE(receiver->Init(0, "", settings));
        ASSERT_TRUE(receiver->Run());
    }
    void TearDown() override {
        receiver.reset();
        window.reset();
    }

    // Grabs the window, saves it as `png` and returns it.
    testing::Grab GrabWindow(const std::string& png) {
        testing::Grab grab = window->Capture();
        EXPECT_TRUE(testing::SavePng(grab, png));
        return grab;
    }

    harness::XvfbDisplay xvfb;
    std::unique_ptr<testing::TestXWindow> window;
    TestHost* host = nullptr;
    std::unique_ptr<ScreenCastReceiver> receiver;
};

// The picture is drawn centred; a turn of the tablet switches the layout; a
// sender that goes clears the window and tells the host.
TEST_F(WindowDrawTest, DrawsCentredFollowsTurnsAndClearsWhenTheSenderGoes) {
    SdlRenderer& renderer = *receiver->renderer();
    const PictureRect landscape{320, 220, 640, 360};
    const PictureRect portrait{460, 80, 360, 640};
    {
        testing::SenderProcess sender(receiver->core()->port(),
                                      {"--width", "640", "--height", "360", "--fps", "30",
                                       "--turn-every", "45", "--gop", "15"});
        ASSERT_TRUE(Eventually([&] { return renderer.stats().drawn >= 10; }));
        ASSERT_EQ(renderer.last_rect(), landscape);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ExpectPictureAt(GrabWindow("landscape.png"), landscape);

        ASSERT_TRUE(Eventually([&] { return renderer.last_rect() == portrait; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        testing::Grab turned = GrabWindow("portrait.png");
        ExpectPictureAt(turned, portrait);
        EXPECT_TRUE(Near(turned.at(landscape.x + 20, landscape.y + 20), 0, 0, 0))
            << "the landscape picture is gone";
        EXPECT_GE(renderer.stats().turns, 1u);
    }
    ASSERT_TRUE(Eventually([&] { return host->gone >= 1 && renderer.stats().clears >= 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    testing::Grab cleared = GrabWindow("cleared.png");
    EXPECT_TRUE(Near(cleared.at(kWindowWidth / 2, kWindowHeight / 2), 0, 0, 0));
}

}  // namespace
}  // namespace crest::cast
