// See-through windows on a real X screen, in the set-up CRESTHALL_DESKTOP_SETUP
// names: what a window leaves clear (per-pixel alpha, a colour key, alpha 0
// or 1 for the whole window) shows what lies below it on the root, never
// black; without a compositor through the window's bounding shape or its
// picture of the screen below, with one through an alpha channel. A keyed
// page that takes input over its whole area takes the pen on its key too.

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

#include "desktop_fixture.h"
#include "harness/ui_test.h"
#include "harness/wait_until.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "ui_app.h"
#include "x_probe.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;
using namespace std::chrono_literals;

constexpr int kWidth = 1280, kHeight = 800;

// True when two colours differ by at most `by` in each channel.
bool Near(std::uint32_t a, std::uint32_t b, int by = 3) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) -
                     static_cast<int>((b >> shift) & 0xff)) > by)
            return false;
    return true;
}

using test::Canvas;

class SeeThrough : public test::DesktopTest {
  protected:
    void SetUp() override {
        test::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        // Not the screen's size: a window manager would keep such a window
        // above the others (as full-screen).
        WindowOptions o;
        o.rect = {0, 0, 900, 700};
        o.visible = true;
        ASSERT_NE(below_.Create(0, "下面", o), 0u);
        ASSERT_TRUE(harness::WaitUntilUi([&] { return Root(5, 5) == kHeader; }, 5s))
            << std::hex << Root(5, 5);
        // Once the screen holds still (a compositor may still be drawing).
        std::map<std::pair<int, int>, std::uint32_t> last;
        ASSERT_TRUE(harness::WaitUntilUi(
            [&] {
                last = std::exchange(below_pixels_, {});
                std::this_thread::sleep_for(50ms);
                for (const QPoint& pt : kProbes)
                    below_pixels_[{pt.x(), pt.y()}] = Root(pt.x(), pt.y());
                return below_pixels_ == last;
            },
            5s));
    }
    static std::uint32_t Root(int x, int y) { return test::XRootPixel(Display(), x, y); }
    // What the window below shows at one of kProbes, with nothing over it.
    std::uint32_t Below(int x, int y) { return below_pixels_.at({x, y}); }
    // Waits until the root shows `colour` (nearly) at a point.
    static bool Shows(int x, int y, std::uint32_t colour) {
        return harness::WaitUntilUi([&] { return Near(Root(x, y), colour); }, 5s);
    }
    // Waits until the window shows at a point of its own and takes the pointer there.
    static bool ShowsAndTakesInputAt(SkinnedWindow& w, int x, int y) {
        return harness::WaitUntilUi(
            [&] {
                return test::XShowsAt(Display(), Id(w), x, y) &&
                       test::XTakesInputAt(Display(), Id(w), x, y);
            },
            5s);
    }
    // Waits until the root shows there what the window below does.
    bool ShowsBelow(int x, int y) { return Shows(x, y, Below(x, y)); }
    int ClicksBelow() const {
        return static_cast<int>(std::count_if(below_.log.begin(), below_.log.end(),
                                              [](auto& l) { return l.rfind("click:", 0) == 0; }));
    }
    // The desktop pen's overlay and its canvas over the screen at alpha 0,
    // shown, the canvas (owned by the overlay) above it.
    void OpenOverlayAndCanvas(Owned<Canvas>& overlay, Owned<Canvas>& canvas) {
        WindowOptions o = At({0, 0, kWidth, kHeight});
        o.layered = true;
        o.topmost = true;
        o.visible = false;
        ASSERT_NE(overlay.Create(0, "DesktopEpenWnd", o), 0u);
        o.topmost = false;
        ASSERT_NE(canvas.Create(overlay.GetHWND(), "DesktopPenWnd", o), 0u);
        for (Canvas* w : {&overlay, &canvas}) {
            w->SetLayeredAlpha(0);
            w->ShowWindow(true);
        }
        ASSERT_TRUE(harness::WaitUntilUi(
            [&] {
                return test::XStackIndex(Display(), Id(canvas)) >
                       test::XStackIndex(Display(), Id(overlay));
            },
            5s));
    }
    // The Normal pen's canvas over the screen, topmost, shown at `alpha`.
    static void OpenPenCanvas(Owned<Canvas>& canvas, int alpha) {
        WindowOptions o = At({0, 0, kWidth, kHeight});
        o.layered = true;
        o.topmost = true;
        o.visible = false;
        ASSERT_NE(canvas.Create(0, "NormalPenWnd", o), 0u);
        canvas.SetLayeredAlpha(alpha);
        canvas.ShowWindow(true);
    }
    static WindowOptions At(win::Rect rect) {
        WindowOptions o;
        o.rect = rect;
        o.visible = true;
        o.tool = true;
        return o;
    }

    static constexpr std::uint32_t kHeader = 0x1e3c78;  // the sample window's header
    static constexpr QPoint kProbes[] = {{5, 5},     {20, 55},   {20, 200},
                                         {300, 100}, {300, 300}, {610, 505}};
    Owned<test::RecordingWindow> below_;
    std::map<std::pair<int, int>, std::uint32_t> below_pixels_;
};

TEST_F(SeeThrough, ClearPixelsShowTheWindowBelowAndDrawnOnesTheirColour) {
    Owned<test::RecordingWindow> over("sample/see_through.xml", "SeeThroughWnd");
    WindowOptions o = At({0, 0, 400, 300});
    o.layered = true;
    ASSERT_NE(over.Create(0, "透明", o), 0u);
    EXPECT_TRUE(Shows(100, 100, 0x2060d0)) << std::hex << Root(100, 100);
    // The clear parts show the window below.
    EXPECT_TRUE(ShowsBelow(5, 5)) << std::hex << Root(5, 5);
    EXPECT_TRUE(ShowsBelow(20, 200)) << std::hex << Root(20, 200);
    if (Composited()) {
        // The half-clear white band blends with what is below it.
        EXPECT_EQ(test::XWindowDepth(Display(), Id(over)), 32);
        std::uint32_t blend = 0;
        for (int shift : {0, 8, 16})
            blend |= ((0xffu + ((Below(300, 100) >> shift) & 0xffu)) / 2) << shift;
        EXPECT_TRUE(Shows(300, 100, blend)) << std::hex << Root(300, 100) << " for " << blend;
    } else {
        // No alpha channel to show black: what is clear is cut away.
        EXPECT_EQ(test::XWindowDepth(Display(), Id(over)), 24);
        EXPECT_FALSE(test::XShowsAt(Display(), Id(over), 20, 200));
        EXPECT_TRUE(test::XShowsAt(Display(), Id(over), 100, 100));
    }
    // A click on a clear pixel reaches the window below (its ok button).
    EXPECT_TRUE(ShowsBelow(20, 55)) << std::hex << Root(20, 55);
    ASSERT_TRUE(test::XClickAt(Display(), 20, 55));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return ClicksBelow() == 1; }, 5s));
}

TEST_F(SeeThrough, KeyColouredPixelsShowTheWindowBelow) {
    Owned<test::RecordingWindow> keyed("sample/keyed.xml", "KeyedWnd");
    ASSERT_NE(keyed.Create(0, "色键", At({0, 0, 400, 300})), 0u);
    EXPECT_TRUE(Shows(100, 100, 0x2060d0)) << std::hex << Root(100, 100);
    EXPECT_TRUE(ShowsBelow(5, 5)) << std::hex << Root(5, 5);
    EXPECT_TRUE(ShowsBelow(20, 200)) << std::hex << Root(20, 200);
}

TEST_F(SeeThrough, AnEmptyCanvasShowsTheScreenBelowAtAlphaZeroAndOne) {
    // Over the screen's other windows as the pen's windows are (topmost).
    Owned<Canvas> canvas;
    OpenPenCanvas(canvas, 0);
    if (HasFatalFailure()) return;
    // A tool bar above the canvas, as the pen's bar is.
    Owned<test::RecordingWindow> bar;
    WindowOptions top = At({600, 500, 400, 300});
    top.topmost = true;
    ASSERT_NE(bar.Create(0, "工具条", top), 0u);
    ASSERT_TRUE(Shows(610, 505, kHeader)) << std::hex << Root(610, 505);
    EXPECT_TRUE(ShowsBelow(5, 5)) << std::hex << Root(5, 5);

    // The pen is chosen: the canvas takes every press, and still shows the
    // window below, not black.
    canvas.SetLayeredAlpha(1);
    ASSERT_TRUE(ShowsAndTakesInputAt(canvas, 300, 300));
    drive::ProcessEvents();
    EXPECT_TRUE(ShowsBelow(5, 5)) << std::hex << Root(5, 5);
    EXPECT_TRUE(ShowsBelow(300, 300)) << std::hex << Root(300, 300);
    EXPECT_TRUE(Shows(610, 505, kHeader)) << std::hex << Root(610, 505);
    ASSERT_TRUE(test::XClickAt(Display(), 300, 300));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return canvas.presses == 1; }, 5s));
    EXPECT_EQ(ClicksBelow(), 0);

    // The bar goes: where it stood the canvas shows the window below, not
    // the bar (it was no part of the screen below the canvas).
    bar.ShowWindow(false);
    EXPECT_TRUE(ShowsBelow(610, 505)) << std::hex << Root(610, 505);
}

TEST_F(SeeThrough, TwoCanvasesGivenTheirAlphaTogetherBothShowTheScreenBelow) {
    // The desktop pen's overlay and its canvas above it both go from alpha 0
    // to 1 at once: the lower one's picture of the screen below takes the
    // upper one off the screen for a moment; the upper one, owned by the
    // lower, stays above it and still takes its own picture afterwards, and
    // with it its whole area for the pointer.
    Owned<Canvas> overlay, canvas;
    OpenOverlayAndCanvas(overlay, canvas);
    if (HasFatalFailure()) return;
    overlay.SetLayeredAlpha(1);
    canvas.SetLayeredAlpha(1);
    EXPECT_TRUE(ShowsAndTakesInputAt(canvas, 300, 300));
    drive::ProcessEvents();
    EXPECT_TRUE(ShowsBelow(300, 300)) << std::hex << Root(300, 300);
    EXPECT_TRUE(ShowsBelow(5, 5)) << std::hex << Root(5, 5);
    ASSERT_TRUE(test::XClickAt(Display(), 340, 330));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return canvas.presses == 1; }, 5s));
    EXPECT_EQ(overlay.presses, 0);
}

TEST_F(SeeThrough, AWindowDrawnInFaintPixelsShowsTheScreenBelowThemAndTakesTheirClicks) {
    // The ruler's layer (alpha 1 around what it shows) and a dimmer (black at
    // half alpha), over the whole screen: what is below shows through them at
    // their faintness, never black, and what they draw opaque shows as drawn.
    struct Case {
        const char* skin;
        int keeps;     // of each channel of the colour below, in 256ths
        bool block;    // a blue block at 700,600 .. 800,700
        QPoint click;  // apart from the other's: two presses at one spot are a double click
    };
    for (const Case& c : {Case{"sample/faint_layer.xml", 255, true, {20, 55}},
                          Case{"sample/dimmer.xml", 128, false, {300, 100}}}) {
        SCOPED_TRACE(c.skin);
        Owned<Canvas> layer(c.skin, "FaintWnd");
        WindowOptions o = At({0, 0, kWidth, kHeight});
        o.topmost = true;
        ASSERT_NE(layer.Create(0, "淡层", o), 0u);
        ASSERT_TRUE(ShowsAndTakesInputAt(layer, 300, 300));
        drive::ProcessEvents();
        for (const QPoint& pt : {QPoint(5, 5), QPoint(20, 200), QPoint(300, 300)}) {
            std::uint32_t seen = 0;
            for (int shift : {0, 8, 16})
                seen |= (((Below(pt.x(), pt.y()) >> shift) & 0xffu) * c.keeps / 256) << shift;
            EXPECT_TRUE(Shows(pt.x(), pt.y(), seen))
                << std::hex << Root(pt.x(), pt.y()) << " for " << seen << " at " << std::dec
                << pt.x() << "," << pt.y();
        }
        if (c.block) {
            EXPECT_TRUE(Shows(750, 650, 0x2060d0)) << std::hex << Root(750, 650);
        }
        // A click on a faint pixel is the layer's, not the window's below.
        ASSERT_TRUE(test::XClickAt(Display(), c.click.x(), c.click.y()));
        EXPECT_TRUE(harness::WaitUntilUi([&] { return layer.presses == 1; }, 5s));
        EXPECT_EQ(ClicksBelow(), 0);
    }
}

TEST_F(SeeThrough, APressMadeAsTheCanvasesGetTheirAlphaReachesTheUpperCanvas) {
    // The desktop pen chosen and a stroke begun at once: both canvases are
    // off the screen while they take their pictures of the screen below, and
    // the press still reaches the upper one, not the window below them.
    Owned<Canvas> overlay, canvas;
    OpenOverlayAndCanvas(overlay, canvas);
    if (HasFatalFailure()) return;
    drive::ProcessEvents();
    overlay.SetLayeredAlpha(1);
    canvas.SetLayeredAlpha(1);
    drive::ProcessEvents();  // what the two asked of the X server is sent
    ASSERT_TRUE(test::XClickAt(Display(), 340, 330));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return canvas.presses == 1; }, 5s))
        << "the canvas got " << canvas.presses << " presses, the one below it " << overlay.presses;
    // Once shown, it takes the pointer itself, and nothing of this program
    // holds the pointer once the canvases are gone.
    EXPECT_TRUE(ShowsAndTakesInputAt(canvas, 700, 200));
    ASSERT_TRUE(test::XClickAt(Display(), 700, 200));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return canvas.presses == 2; }, 5s));
    EXPECT_EQ(overlay.presses, 0);
    EXPECT_EQ(ClicksBelow(), 0);
    canvas.ShowWindow(false);
    overlay.ShowWindow(false);
    drive::ProcessEvents();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// A colour-keyed page (the drawing board's window over a pen canvas) that
// counts the pointer's presses, moves with the left button held, releases.
class Page : public test::RecordingWindow {
  public:
    Page() : RecordingWindow("sample/keyed.xml", "KeyedWnd") {}
    bool OnMouse(const MouseInput& e) override {
        if (e.Is(MouseAction::kDown, MouseButton::kLeft)) ++presses;
        if (e.Is(MouseAction::kUp, MouseButton::kLeft)) ++releases;
        if (e.action == MouseAction::kMove && (e.buttons & ButtonBit(MouseButton::kLeft)) != 0)
            ++heldMoves;
        return false;
    }
    int presses = 0, heldMoves = 0, releases = 0;
};

TEST_F(SeeThrough, AStrokeOnAnEmptyKeyedPageReachesTheCanvasBelowAndThePageStaysAbove) {
    // The pen's canvas over the screen at alpha 1, and the page, owned by
    // it, above it: all of the page's picture is the key, as an empty page's
    // is, so its clicks pass to the canvas, which hands the pen to the board.
    Owned<Canvas> canvas;
    OpenPenCanvas(canvas, 1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ShowsAndTakesInputAt(canvas, 700, 500));
    Owned<Page> page;
    ASSERT_NE(page.Create(canvas.GetHWND(), "画板", At({0, 0, 400, 300})), 0u);
    const auto above = [&] {
        return test::XStackIndex(Display(), Id(page)) > test::XStackIndex(Display(), Id(canvas));
    };
    ASSERT_TRUE(harness::WaitUntilUi(above, 5s));
    drive::ProcessEvents();
    EXPECT_TRUE(ShowsBelow(300, 100)) << std::hex << Root(300, 100);

    // A stroke on the key: the canvas takes it, and the page stays above the
    // canvas (the window manager raises none over it) while the button is
    // held and after.
    ASSERT_TRUE(test::XPressAt(Display(), 300, 100));
    ASSERT_TRUE(harness::WaitUntilUi([&] { return canvas.presses == 1; }, 5s))
        << "the page got " << page.presses << " presses";
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(test::XMoveTo(Display(), 300 + 12 * i, 100 + 6 * i));
        drive::ProcessEvents();
        EXPECT_TRUE(above()) << "after move " << i;
    }
    ASSERT_TRUE(test::XRelease(Display()));
    drive::ProcessEvents();
    EXPECT_TRUE(harness::WaitUntilUi(above, 5s));
    EXPECT_EQ(page.presses, 0);
    EXPECT_TRUE(ShowsBelow(300, 100)) << std::hex << Root(300, 100);

    // The select tool: the page disabled, the canvas at alpha 0, a click on
    // the key reaches the window below.
    ASSERT_TRUE(win::EnableWindow(page.GetHWND(), false));
    canvas.SetLayeredAlpha(0);
    ASSERT_TRUE(harness::WaitUntilUi(
        [&] { return !test::XTakesInputAt(Display(), Id(page), 20, 55); }, 5s));
    ASSERT_TRUE(test::XClickAt(Display(), 20, 55));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return ClicksBelow() == 1; }, 5s));
    EXPECT_EQ(page.presses, 0);
    EXPECT_EQ(canvas.presses, 1);
}

}  // namespace
}  // namespace crest::ui
