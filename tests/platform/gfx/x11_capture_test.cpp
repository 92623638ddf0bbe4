// Whole-screen capture under X11, on an Xvfb of the test's own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QThread>
#include <cstdlib>
#include <string>

#include "platform/gfx/capture.h"

namespace crest::gfx {
namespace {

// Fills its whole area with one known colour, which the test then looks for in the captured
// screen.
class RedWindow : public QRasterWindow {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(0, 0, width(), height(), Qt::red);
    }
};

TEST(X11Capture, WholeScreenIsCaptured) {
    // A display number nobody uses: the first without a lock file.
    int display = 90 + static_cast<int>(getpid() % 50);
    while (access(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), F_OK) == 0) ++display;
    // The process id spreads parallel runs over 90 to 139 before the search: id 1234 gives 90 +
    // 34, so ":124" if that number is free.
    const std::string name = ":" + std::to_string(display);
    const pid_t xvfb = fork();
    ASSERT_GE(xvfb, 0);
    if (xvfb == 0) {
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when Xvfb could not be started. _exit ends the child at once, without
        // running the test program's exit handlers a second time.
        _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    // Waits up to 100 * 50 ms, about five seconds, for the server's socket to appear.
    for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) usleep(50 * 1000);
    ASSERT_EQ(access(socket.c_str(), F_OK), 0) << "Xvfb did not start";

    // Both variables must be set before the application object is built, as Qt picks its platform
    // plugin and display then.
    setenv("DISPLAY", name.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    {
        int argc = 1;
        char arg0[] = "platform_gfx_x11_test";
        char* argv[] = {arg0, nullptr};
        QGuiApplication app(argc, argv);
        EXPECT_TRUE(IsX11());
        RedWindow w;
        w.setGeometry(0, 0, 100, 100);
        w.show();
        QImage shot;
        // Wait for the window to be mapped and painted.
        for (int i = 0; i < 100; ++i) {
            // No event loop runs here, so the window is shown and painted only while events are
            // handled by hand.
            QCoreApplication::processEvents();
            shot = CaptureScreen();
            if (!shot.isNull() && shot.pixelColor(50, 50) == QColor(Qt::red)) break;
            QThread::msleep(20);
        }
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(640, 480));
        EXPECT_EQ(shot.pixelColor(50, 50), QColor(Qt::red));
        // This point lies outside the 100 x 100 window, so red here would mean that the window was
        // captured instead of the screen.
        EXPECT_NE(shot.pixelColor(600, 400), QColor(Qt::red));
    }
    // The block above has ended, so window and application are gone before their server is.
    // waitpid then collects the child so that no zombie remains.
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
}

}  // namespace
}  // namespace crest::gfx
