// Pictures drawn into a real X window under a private Xvfb, checked from a
// PNG grab of the window.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "fixed_x_host.h"
#include "harness/xvfb_display.h"
#include "log_watch.h"
#include "picture_check.h"
#include "screencast/cast_log.h"
#include "screencast/screen_cast_receiver.h"
#include "sender_process.h"

namespace crest::cast {
namespace {

using testing::ExpectPictureAt;
using testing::Near;
using testing::PictureAt;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;

// How long a wait may take on a loaded machine: each ends as soon as what it
// waits for holds.
constexpr std::chrono::seconds kDeadline{60};

template <typename Pred>
bool Eventually(Pred pred, std::chrono::milliseconds timeout = kDeadline) {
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
        auto owned =
            std::make_unique<testing::FixedXHost>(window->id(), kWindowWidth, kWindowHeight);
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

    // Grabs the window until `shows` holds for the grab (the X server draws
    // a moment after the renderer), at most kDeadline; saves the last grab as
    // `png` and returns it.
    template <typename Pred>
    testing::Grab GrabWhen(const std::string& png, Pred shows) {
        testing::Grab grab;
        Eventually([&] {
            grab = window->Capture();
            return shows(grab);
        });
        EXPECT_TRUE(testing::SavePng(grab, png));
        return grab;
    }

    harness::XvfbDisplay xvfb;
    std::unique_ptr<testing::TestXWindow> window;
    testing::FixedXHost* host = nullptr;
    std::unique_ptr<ScreenCastReceiver> receiver;
};

// The receiver's video set-up leaves the host's SIGINT and SIGTERM as they
// were: a host stopped with Ctrl-C or a termination still ends.
TEST_F(WindowDrawTest, TheRendererLeavesTheHostsInterruptAndTerminationAlone) {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_TRUE(now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN)
            << "signal " << signal << " has a handler of the renderer's";
    }
}

// The picture is drawn centred; a turn of the tablet switches the layout; a
// sender that goes clears the window and tells the host.
TEST_F(WindowDrawTest, DrawsCentredFollowsTurnsAndClearsWhenTheSenderGoes) {
    SdlRenderer& renderer = *receiver->renderer();
    const PictureRect landscape{320, 220, 640, 360};
    const PictureRect portrait{460, 80, 360, 640};
    {
        // Landscape until the test has seen it, then portrait: the sender
        // turns when told, however slowly a loaded machine draws.
        testing::SenderProcess sender(receiver->core()->port(),
                                      {"--width", "640", "--height", "360", "--fps", "30",
                                       "--frames", "0", "--gop", "15", "--turn-on-input", "1"});
        ASSERT_TRUE(Eventually([&] { return renderer.stats().drawn >= 10; }));
        ASSERT_EQ(renderer.last_rect(), landscape);
        ExpectPictureAt(GrabWhen("landscape.png",
                                 [&](const testing::Grab& g) { return PictureAt(g, landscape); }),
                        landscape);

        // In software, rows of whole converter blocks (640 pixels) go
        // straight into the framebuffer; the portrait's rows of 360 go
        // through the renderer's texture.
        EXPECT_TRUE(Eventually([&] { return renderer.stats().straight >= 10; }));

        ASSERT_TRUE(sender.WriteLine("turn"));
        ASSERT_TRUE(Eventually([&] { return renderer.last_rect() == portrait; }));
        const auto landscape_gone = [&](const testing::Grab& g) {
            return Near(g.at(landscape.x + 20, landscape.y + 20), 0, 0, 0);
        };
        testing::Grab turned = GrabWhen("portrait.png", [&](const testing::Grab& g) {
            return PictureAt(g, portrait) && landscape_gone(g);
        });
        ExpectPictureAt(turned, portrait);
        EXPECT_TRUE(landscape_gone(turned)) << "the landscape picture is gone";
        EXPECT_GE(renderer.stats().turns, 1u);
        const RendererStats upright = renderer.stats();
        ASSERT_TRUE(Eventually([&] { return renderer.stats().drawn >= upright.drawn + 3; }));
        EXPECT_EQ(renderer.stats().straight, upright.straight);
    }
    ASSERT_TRUE(Eventually([&] { return host->gone >= 1 && renderer.stats().clears >= 1; }));
    const auto black_middle = [](const testing::Grab& g) {
        return Near(g.at(kWindowWidth / 2, kWindowHeight / 2), 0, 0, 0);
    };
    EXPECT_TRUE(black_middle(GrabWhen("cleared.png", black_middle)));
}

// SDL, its window and renderer (with their GL) are taken up when a sender's
// first picture comes and let go, SDL itself included, when the sender goes;
// the next sender's pictures are drawn again. SDL takes no signal of the
// host's meanwhile, and loads no GL where the display has no GPU's.
TEST_F(WindowDrawTest, SdlIsTakenUpForEachSenderAndLetGoWhenItGoes) {
    SdlRenderer& renderer = *receiver->renderer();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "nothing of SDL before a sender casts";
    const PictureRect centred{320, 220, 640, 360};
    for (int sender_number = 1; sender_number <= 2; ++sender_number) {
        SCOPED_TRACE("sender " + std::to_string(sender_number));
        {
            testing::SenderProcess sender(receiver->core()->port(),
                                          {"--width", "640", "--height", "360", "--fps", "30",
                                           "--frames", "0", "--gop", "15"});
            ASSERT_TRUE(Eventually([&] { return PictureAt(window->Capture(), centred); }));
            EXPECT_TRUE(renderer.stats().holds_sdl);
            EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
            // Xvfb renders no OpenGL on a GPU: SDL's software renderer draws,
            // and no GL driver is loaded for it.
            EXPECT_TRUE(renderer.stats().software);
            EXPECT_EQ(testing::ReadFile("/proc/self/maps").find("swrast_dri"), std::string::npos);
            for (const int signal : {SIGTERM, SIGINT}) {
                struct sigaction action {};
                ::sigaction(signal, nullptr, &action);
                EXPECT_EQ(action.sa_handler, SIG_DFL) << "SDL left signal " << signal << " alone";
            }
        }
        ASSERT_TRUE(Eventually([&] {
            return host->gone >= sender_number &&
                   renderer.stats().releases >= static_cast<std::uint64_t>(sender_number);
        }));
        EXPECT_FALSE(renderer.stats().holds_sdl);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL ends with the last renderer";
    }
}

}  // namespace
}  // namespace crest::cast
