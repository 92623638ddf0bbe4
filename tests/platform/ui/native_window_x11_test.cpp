// Native window ids of skinned windows under a real X server (an Xvfb of
// the test's own): the id is the widget's X11 window, on every thread.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <future>
#include <memory>

#include "harness/xcb_session.h"
#include "platform/ui/test_driver.h"
#include "platform/win/native_window.h"
#include "platform/win/window.h"
#include "ui_app.h"
#include "x_window_size.h"

namespace crest::ui {
namespace {

std::uint64_t IdFromAnotherThread(win::Hwnd hwnd) {
    return std::async(std::launch::async, [hwnd] { return win::NativeWindowId(hwnd); }).get();
}

class NativeWindowX11Test : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        session_ = new harness::XcbSession([] { test::EnsureApp(); }, "640x480x24");
    }
    static void TearDownTestSuite() { delete session_; }
    void SetUp() override {
        if (!session_->ok()) GTEST_SKIP() << "needs Xvfb: " << session_->error();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    }
    static bool XSize(std::uint64_t id, int& width, int& height) {
        return test::XWindowSize(session_->name(), id, width, height);
    }

    static harness::XcbSession* session_;
};

harness::XcbSession* NativeWindowX11Test::session_ = nullptr;

// Another thread learns the id once the window's own thread has asked for it
// or shown the window; it is the widget's X window, of the window's size,
// and it goes with the window.
TEST_F(NativeWindowX11Test, IdIsTheWidgetsXWindowOnEveryThread) {
    {
        test::RecordingWindow hidden;
        const win::Hwnd hwnd = hidden.Create(0, "hidden");
        ASSERT_NE(hwnd, 0u);
        EXPECT_EQ(IdFromAnotherThread(hwnd), 0u) << "no native window is made from afar";
        const std::uint64_t id = win::NativeWindowId(hwnd);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(id, static_cast<std::uint64_t>(hidden.Widget()->winId()));
        EXPECT_EQ(IdFromAnotherThread(hwnd), id);
        int width = 0, height = 0;
        ASSERT_TRUE(XSize(id, width, height));
        EXPECT_EQ(width, 400);
        EXPECT_EQ(height, 300);
    }
    test::RecordingWindow shown;
    const win::Hwnd hwnd = shown.Create(0, "shown", {win::Rect{0, 0, 0, 0}, true});
    ASSERT_NE(hwnd, 0u);
    testing::ProcessEvents();
    const std::uint64_t id = IdFromAnotherThread(hwnd);
    ASSERT_NE(id, 0u) << "showing the window makes its native window";
    EXPECT_EQ(id, static_cast<std::uint64_t>(shown.Widget()->winId()));
    ASSERT_TRUE(win::DestroyWindow(hwnd));
    EXPECT_EQ(win::NativeWindowId(hwnd), 0u);
    EXPECT_EQ(IdFromAnotherThread(hwnd), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the widget goes
    testing::ProcessEvents();                                             // and Qt tells X
    int width = 0, height = 0;
    EXPECT_FALSE(XSize(id, width, height));
    EXPECT_EQ(IdFromAnotherThread(hwnd), 0u);
}

// Qt drops and remakes a widget's native window (placed into another widget
// it becomes part of that one's window; taken out it gets a new one): the
// layer follows, so nobody draws into a window that has gone.
TEST_F(NativeWindowX11Test, IdFollowsTheWidgetsNativeWindowAsQtRemakesIt) {
    test::RecordingWindow window;
    const win::Hwnd hwnd = window.Create(0, "remade", {win::Rect{0, 0, 0, 0}, true});
    ASSERT_NE(hwnd, 0u);
    testing::ProcessEvents();
    const std::uint64_t before = IdFromAnotherThread(hwnd);
    ASSERT_NE(before, 0u);
    QWidget* widget = window.Widget();
    const Qt::WindowFlags flags = widget->windowFlags();
    QWidget holder;
    widget->setParent(&holder);
    testing::ProcessEvents();
    EXPECT_EQ(IdFromAnotherThread(hwnd), 0u);
    widget->setParent(nullptr, flags);
    widget->show();
    testing::ProcessEvents();
    const std::uint64_t after = IdFromAnotherThread(hwnd);
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, static_cast<std::uint64_t>(widget->winId()));
}

}  // namespace
}  // namespace crest::ui
