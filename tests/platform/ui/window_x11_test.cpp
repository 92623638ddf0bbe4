// Window kinds and the input shape under a real X server (an Xvfb of the
// test's own): a tool window keeps off the task bar, the title is the X
// window's name, and a click on a key-coloured pixel reaches the window below.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "harness/ui_test.h"
#include "harness/xvfb_display.h"
#include "platform/ui/window_owner.h"
#include "ui_app.h"
#include "x_probe.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;

bool Has(const std::vector<std::string>& atoms, const std::string& name) {
    return std::find(atoms.begin(), atoms.end(), name) != atoms.end();
}

class WindowX11 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        xvfb_ = new harness::XvfbDisplay("640x480x24");
        if (!xvfb_->ok()) return;
        ::setenv("DISPLAY", xvfb_->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        harness::UiApplication();
    }
    // The application goes before its X server does.
    static void TearDownTestSuite() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete QCoreApplication::instance();
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override {
        if (!xvfb_->ok()) GTEST_SKIP() << "needs Xvfb: " << xvfb_->error();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
    static std::uint64_t Id(SkinnedWindow& w) { return w.Widget()->winId(); }

    static harness::XvfbDisplay* xvfb_;
};

harness::XvfbDisplay* WindowX11::xvfb_ = nullptr;

TEST_F(WindowX11, AToolWindowHasNoTaskBarEntryAndEveryWindowItsTitle) {
    Owned<test::RecordingWindow> plain;
    Owned<test::RecordingWindow> tool;
    WindowOptions kind;
    kind.visible = true;
    ASSERT_NE(plain.Create(0, "普通窗口", kind), 0u);
    kind.tool = true;
    ASSERT_NE(tool.Create(0, "工具窗口", kind), 0u);
    drive::ProcessEvents();
    const auto toolState = test::XAtomProperty(xvfb_->name(), Id(tool), "_NET_WM_STATE");
    EXPECT_TRUE(Has(toolState, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(Has(toolState, "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_FALSE(Has(test::XAtomProperty(xvfb_->name(), Id(plain), "_NET_WM_STATE"),
                     "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(test::XWindowTitle(xvfb_->name(), Id(plain)), "普通窗口");
    EXPECT_EQ(test::XWindowTitle(xvfb_->name(), Id(tool)), "工具窗口");
    // Shown again after a hide (the window manager drops the state), still off the bar.
    tool.ShowWindow(false);
    drive::ProcessEvents();
    tool.ShowWindow(true);
    drive::ProcessEvents();
    EXPECT_TRUE(Has(test::XAtomProperty(xvfb_->name(), Id(tool), "_NET_WM_STATE"),
                    "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(WindowX11, AClickOnAKeyColouredPixelReachesTheWindowBelow) {
    Owned<test::RecordingWindow> below;
    Owned<test::RecordingWindow> keyed("sample/keyed.xml", "KeyedWnd");
    WindowOptions shown;
    shown.visible = true;
    ASSERT_NE(below.Create(0, "Below", shown), 0u);
    drive::ProcessEvents();
    ASSERT_NE(keyed.Create(0, "Keyed", shown), 0u);
    ASSERT_TRUE(harness::WaitUntilUi([&] { return keyed.Widget()->isVisible(); }));
    drive::ProcessEvents();

    // (20, 55): the key colour over the lower window's ok button.
    ASSERT_TRUE(keyed.IsClickThrough(QPoint(20, 55)));
    ASSERT_TRUE(test::XClickAt(xvfb_->name(), 20, 55)) << "no XTest";
    EXPECT_TRUE(harness::WaitUntilUi([&] { return below.last.senderName == "okBtn"; },
                                     std::chrono::seconds(5)))
        << "the window below got: " << below.last.senderName;
    EXPECT_EQ(std::count_if(keyed.log.begin(), keyed.log.end(),
                            [](const std::string& l) { return l.rfind("click:", 0) == 0; }),
              0);

    // Its pixels change in a run, as a stroke draws them: the block slides
    // over that point in steps. Once they have settled the X input shape has
    // followed them, and a real click there reaches the keyed window.
    Control* block = keyed.FindControl("block");
    ASSERT_NE(block, nullptr);
    for (int step = 1; step <= 8; ++step) {
        block->PlaceFloat(QRect(50 - 5 * step, 50, 100, 100));
        keyed.Invalidate();
        drive::ProcessEvents();
        harness::WaitUntilUi([] { return false; }, std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(keyed.IsClickThrough(QPoint(20, 55)));
    ASSERT_TRUE(
        harness::WaitUntilUi([&] { return test::XTakesInputAt(xvfb_->name(), Id(keyed), 20, 55); },
                             std::chrono::seconds(5)));
    ASSERT_TRUE(test::XClickAt(xvfb_->name(), 20, 55));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return keyed.last.senderName == "block"; },
                                     std::chrono::seconds(5)))
        << "the keyed window got: " << keyed.last.senderName;

    // (60, 60): the keyed window's own block takes it.
    ASSERT_TRUE(test::XClickAt(xvfb_->name(), 60, 60));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return keyed.last.senderName == "block"; },
                                     std::chrono::seconds(5)));
}

using test::Canvas;

TEST_F(WindowX11, AnEmptyCanvasAtAlphaOneTakesThePointerEverywhereAndAtZeroNone) {
    Owned<test::RecordingWindow> below;
    Owned<Canvas> canvas;
    WindowOptions shown;
    shown.visible = true;
    ASSERT_NE(below.Create(0, "Below", shown), 0u);
    drive::ProcessEvents();
    WindowOptions layered = shown;
    layered.rect = {0, 0, 640, 480};
    layered.layered = true;
    ASSERT_NE(canvas.Create(0, "NormalPenWnd", layered), 0u);
    canvas.SetLayeredAlpha(1);
    // Shown (with the picture of the screen below it) and taking input.
    ASSERT_TRUE(harness::WaitUntilUi([&] {
        return canvas.Widget()->isVisible() &&
               test::XShowsAt(xvfb_->name(), canvas.Widget()->windowHandle()->winId(), 20, 55) &&
               test::XTakesInputAt(xvfb_->name(), canvas.Widget()->windowHandle()->winId(), 20, 55);
    }));
    drive::ProcessEvents();

    // Nothing is drawn, yet a real press anywhere reaches the canvas.
    EXPECT_FALSE(canvas.IsClickThrough(QPoint(20, 55)));
    ASSERT_TRUE(test::XClickAt(xvfb_->name(), 20, 55)) << "no XTest";
    ASSERT_TRUE(test::XClickAt(xvfb_->name(), 600, 400));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return canvas.presses == 2; }, std::chrono::seconds(5)))
        << canvas.presses << " presses reached the canvas";
    EXPECT_EQ(std::count_if(below.log.begin(), below.log.end(),
                            [](const std::string& l) { return l.rfind("click:", 0) == 0; }),
              0);

    // At alpha 0 (the select tool) every press goes to the window below.
    canvas.SetLayeredAlpha(0);
    drive::ProcessEvents();
    ASSERT_TRUE(test::XClickAt(xvfb_->name(), 20, 55));
    EXPECT_TRUE(harness::WaitUntilUi([&] { return below.last.senderName == "okBtn"; },
                                     std::chrono::seconds(5)))
        << "the window below got: " << below.last.senderName;
    EXPECT_EQ(canvas.presses, 2);
}

}  // namespace
}  // namespace crest::ui
