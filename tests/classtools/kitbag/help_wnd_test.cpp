/*
 * Opens the help window on a page and drives it from timers, because ShowModal holds the test
 * until the window closes. The timers are armed before that call and fire inside its loop, where
 * they press keys or click the close button. Load state and title are read after the loop has
 * ended, while the window object still exists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "harness/temp_dir.h"
#include "kitbag/help_wnd.h"
#include "kitbag_app.h"
#include "platform/ui/test_driver.h"

namespace kitbag {
namespace {

namespace t = crest::ui::testing;

// Waits inside the running loop until the page has loaded, then acts.
void WhenLoaded(CHelpWnd* help, std::function<void()> fn, int tries = 6000) {
    // Each try is a single 10 ms timer that arms the next, which leaves the loop free to load the
    // page. 6000 tries come to at least a minute. At zero fn runs anyway, so the window is still
    // closed, ShowModal returns, and the LoadDone check reports the failure.
    QTimer::singleShot(10, [=] {
        if (help->LoadDone() || tries == 0)
            fn();
        else
            WhenLoaded(help, fn, tries - 1);
    });
}

TEST(HelpWnd, ShowsTheLocalPageAndClosesOnItsButton) {
    // The browser engine refuses to start as root with its sandbox on.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    test::EnsureApp();
    crest::harness::TempDir tmp;
    const std::string page = tmp.path() + "/帮助.html";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><title>使用帮助</title></head>"
                           "<body><h1>学科工具</h1></body></html>";

    CHelpWnd help(page);
    crest::ui::WindowOptions options;
    options.rect = {0, 0, 1280, 720};
    ASSERT_NE(help.Create(0, "HelpWnd", options), 0u);
    bool escape_swallowed_space = false;
    WhenLoaded(&help, [&] {
        t::PressKey(help, Qt::Key_Space);  // swallowed: the window stays
        escape_swallowed_space = help.IsVisible();
        EXPECT_TRUE(t::SaveGrab(help, tmp.path() + "/help.png"));
        EXPECT_TRUE(t::Click(help, "closebtn"));
    });
    EXPECT_EQ(help.ShowModal(), 1);
    EXPECT_TRUE(escape_swallowed_space);
    EXPECT_TRUE(help.LoadDone());
    EXPECT_TRUE(help.LoadOk());
    EXPECT_EQ(help.LoadedTitle(), "使用帮助");
}

TEST(HelpWnd, EscapeCloses) {
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    test::EnsureApp();
    CHelpWnd help("about:blank");
    ASSERT_NE(help.Create(0, "HelpWnd"), 0u);
    QTimer::singleShot(0, [&] { t::PressKey(help, Qt::Key_Escape); });
    EXPECT_EQ(help.ShowModal(), 1);
}

}  // namespace
}  // namespace kitbag
