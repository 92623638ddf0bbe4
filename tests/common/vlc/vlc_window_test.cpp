// The player draws into a window of the layer under a real X server (an
// Xvfb of the test's own): libvlc gets the window's X11 id, and the window's
// pixels change as the clip plays.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <atomic>

#include "clip.h"
#include "common/vlc/vlc_player.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "harness/wait_until.h"
#include "harness/xcb_session.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_owner.h"
#include "platform/win/native_window.h"

namespace crest::vlc {
namespace {

using namespace std::chrono_literals;

class MediaWindow : public ui::SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "MediaWnd"; }
    std::string GetSkinFile() override { return "sample/sample.xml"; }
};

class VlcWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        session_ = new harness::XcbSession([] { harness::UiApplication(); }, "640x480x24");
    }
    static void TearDownTestSuite() { delete session_; }
    void SetUp() override {
        if (!session_->ok()) GTEST_SKIP() << "needs Xvfb: " << session_->error();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(vlctest::SetVlcArguments("--vout=xcb_x11 --aout=adummy --no-video-title-show"));
    }

    static QImage Grab(const ui::WindowOptions& at) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.rect.x, at.rect.y, at.rect.width, at.rect.height)
            .toImage();
    }

    static harness::XcbSession* session_;
};

harness::XcbSession* VlcWindowTest::session_ = nullptr;

TEST_F(VlcWindowTest, TheClipShowsInTheWindow) {
    harness::TempDir dir("vlcwin");
    std::string error;
    const std::string clip = vlctest::MakeClip(dir.path(), "clip.mp4", 10, &error);
    ASSERT_FALSE(clip.empty()) << error;

    ui::Owned<MediaWindow> window;
    ui::WindowOptions at;
    at.rect = {40, 40, 320, 240};
    at.visible = true;
    const win::Hwnd hwnd = window.Create(0, "MediaWnd", at);
    ASSERT_NE(hwnd, 0u);
    harness::drive::ProcessEvents();
    ASSERT_NE(win::NativeWindowId(hwnd), 0u);
    const QImage before = Grab(at);

    std::atomic<int> playing{0};
    CVlcPlayer player;
    player.SetOutputWindow(hwnd);
    player.SetOnPlaying([&](CVlcPlayer*) { ++playing; });
    ASSERT_TRUE(player.Play(clip)) << player.last_error();
    ASSERT_TRUE(harness::WaitUntilUi([&] { return playing > 0; }, 20s));

    // The clip reaches the window, and its picture moves on: each grab is
    // polled for, so a loaded machine only takes longer.
    // testsrc2's left bar is red.
    const auto red_bar = [](const QImage& image) {
        const QColor c = image.pixelColor(10, image.height() / 2);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    ASSERT_FALSE(red_bar(before));
    QImage first;
    EXPECT_TRUE(harness::WaitUntilUi([&] { return red_bar(first = Grab(at)); }, 20s))
        << "the clip did not reach the window";
    QImage second;
    EXPECT_TRUE(harness::WaitUntilUi([&] { return (second = Grab(at)) != first; }, 20s))
        << "the picture did not move";
    // Kept in the test's own temporary folder, to be looked at.
    first.save(QDir::tempPath() + "/vlc_window_first.png");
    second.save(QDir::tempPath() + "/vlc_window_second.png");
    player.Stop();
}

}  // namespace
}  // namespace crest::vlc
