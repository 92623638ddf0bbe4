// The preview under an X server of the test's own (an Xvfb): a clip plays
// into the video surface, the native child window that libvlc draws into,
// and the pixels there change as it plays.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "clip.h"
#include "deskpanel/materials/preview_wnd.h"
#include "harness/xcb_session.h"
#include "material_fixture.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WaitUntilUi;
using crest::harness::WhenShown;
using namespace std::chrono_literals;

class PreviewX11Test : public MaterialTest {
  protected:
    static void SetUpTestSuite() {
        MaterialTest::SetUpTestSuite();
        session_ = new crest::harness::XcbSession([] { crest::harness::UiApplication(); });
    }
    static void TearDownTestSuite() { delete session_; }
    void SetUp() override {
        if (!session_->ok()) GTEST_SKIP() << "needs Xvfb: " << session_->error();
        MaterialTest::SetUp();
        ASSERT_TRUE(vlctest::SetVlcArguments("--vout=xcb_x11 --aout=adummy --no-video-title-show"));
    }
    // The screen where the video surface stands.
    static QImage GrabSurface(PreviewWnd& w) {
        const win::Rect at = w.GetRect();
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x, at.y + 48, 880, 514).toImage();
    }
    static crest::harness::XcbSession* session_;
};

crest::harness::XcbSession* PreviewX11Test::session_ = nullptr;

// Pixels of strong colour above the bar's place: testsrc2's bars, never
// the surface's black or the bar's white and grey.
int ColouredPixels(const QImage& image) {
    int coloured = 0;
    for (int y = 0; y < 420; y += 8)
        for (int x = 0; x < image.width(); x += 8)
            if (QColor(image.pixel(x, y)).hsvSaturation() > 150) ++coloured;
    return coloured;
}

TEST_F(PreviewX11Test, AClipPlaysIntoTheVideoSurface) {
    std::string error;
    const std::string clip = vlctest::MakeClip(log().folder(), "clip.mp4", 20, &error);
    ASSERT_FALSE(clip.empty()) << error;
    WhenShown<PreviewWnd>("PreviewWnd", [](PreviewWnd& w) {
        ASSERT_TRUE(WaitUntilUi([&] { return w.player().IsPlaying(); }, 20s));
        // The control window stands over the video; out of the way, so the
        // grab shows the surface itself.
        win::ShowWindow(w.controlWindow(), false);
        ASSERT_TRUE(WaitUntilUi([&] { return !win::IsWindowVisible(w.controlWindow()); }));
        QImage first, second;
        EXPECT_TRUE(WaitUntilUi([&] { return ColouredPixels(first = GrabSurface(w)) > 100; }, 30s))
            << "the clip did not reach the surface";
        EXPECT_TRUE(WaitUntilUi([&] { return (second = GrabSurface(w)) != first; }, 30s))
            << "the picture did not move";
        first.save(QString::fromStdString(GrabFile("preview_x11_first.png")));
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    EXPECT_EQ(RunPreview(Module(), 0, "clip.mp4", clip, 1), 1);
}

}  // namespace
}  // namespace deskpanel::testing
