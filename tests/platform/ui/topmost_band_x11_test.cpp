// The topmost band on a real X screen, in the set-up CRESTHALL_DESKTOP_SETUP
// names (a bare Xvfb, openbox, or openbox with picom): topmost windows stay
// above a full-screen window that is shown or brought forward after them, as
// the root's stacking order says (under a window manager its frames).

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QTimer>

#include "desktop_fixture.h"
#include "harness/ui_test.h"
#include "harness/wait_until.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_stack.h"
#include "platform/win/window.h"
#include "ui_app.h"
#include "x_probe.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;
using namespace std::chrono_literals;

constexpr int kWidth = 1280, kHeight = 800;

class TopmostBand : public test::DesktopTest {
  protected:
    static int At(SkinnedWindow& w) { return test::XStackIndex(Display(), Id(w)); }
    // True once `over` stands above `under` on the root.
    static bool Above(SkinnedWindow& over, SkinnedWindow& under) {
        return harness::WaitUntilUi(
            [&] { return At(over) >= 0 && At(under) >= 0 && At(over) > At(under); },
            std::chrono::seconds(5));
    }
    static WindowOptions Shown(win::Rect rect, bool topmost) {
        WindowOptions o;
        o.rect = rect;
        o.visible = true;
        o.topmost = topmost;
        o.tool = topmost;
        return o;
    }
};

TEST_F(TopmostBand, AFullScreenWindowShownLastStaysBelowTheBand) {
    Owned<test::RecordingWindow> bar;
    Owned<test::RecordingWindow> screen;
    ASSERT_NE(bar.Create(0, "工具条", Shown({20, kHeight - 120, 400, 100}, true)), 0u);
    ASSERT_TRUE(harness::WaitUntilUi([&] { return At(bar) >= 0; }, std::chrono::seconds(5)));
    // The full-screen window comes last and takes the keyboard, as the lecture
    // screen does (a window manager then stacks it above its "above" layer).
    ASSERT_NE(screen.Create(0, "全屏", Shown({0, 0, kWidth, kHeight}, false)), 0u);
    screen.Activate();
    drive::ProcessEvents();
    EXPECT_TRUE(Above(bar, screen)) << "bar at " << At(bar) << ", full screen at " << At(screen);
    // The bar's header pixels are on the screen, not the full-screen window's.
    EXPECT_TRUE(harness::WaitUntilUi(
        [&] { return test::XRootPixel(Display(), 220, kHeight - 110) == 0x1e3c78; },
        std::chrono::seconds(5)))
        << std::hex << test::XRootPixel(Display(), 220, kHeight - 110);

    // Brought forward again (a click, Activate), it still goes below the band.
    bar.Activate();
    screen.Activate();
    drive::ProcessEvents();
    EXPECT_TRUE(Above(bar, screen));
}

TEST_F(TopmostBand, ClicksLeaveTheBandAboveTheFullScreenWindowAndGiveTheBarTheKeyboard) {
    // The teacher's pointer: a click on the full-screen window (which a
    // window manager then raises and focuses), one on the bar, one on the
    // full-screen window again.
    Owned<test::RecordingWindow> screen;
    Owned<test::RecordingWindow> bar;
    ASSERT_NE(screen.Create(0, "全屏", Shown({0, 0, kWidth, kHeight}, false)), 0u);
    ASSERT_NE(bar.Create(0, "工具条", Shown({20, kHeight - 120, 400, 100}, true)), 0u);
    ASSERT_TRUE(Above(bar, screen));
    const auto active = [](SkinnedWindow& w) {
        return harness::WaitUntilUi([&] { return w.Widget()->isActiveWindow(); }, 5s);
    };
    ASSERT_TRUE(test::XClickAt(Display(), kWidth / 2, kHeight / 3)) << "no XTest";
    EXPECT_TRUE(active(screen));
    EXPECT_TRUE(Above(bar, screen)) << "bar at " << At(bar) << ", full screen at " << At(screen);

    ASSERT_TRUE(test::XClickAt(Display(), 220, kHeight - 60));
    EXPECT_TRUE(active(bar)) << "the bar clicked does not take the keyboard";
    EXPECT_TRUE(Above(bar, screen));

    ASSERT_TRUE(test::XClickAt(Display(), kWidth / 2, kHeight / 3));
    EXPECT_TRUE(active(screen));
    EXPECT_TRUE(Above(bar, screen)) << "bar at " << At(bar) << ", full screen at " << At(screen);
    EXPECT_TRUE(harness::WaitUntilUi(
        [&] { return test::XRootPixel(Display(), 220, kHeight - 110) == 0x1e3c78; }, 5s))
        << std::hex << test::XRootPixel(Display(), 220, kHeight - 110);
}

TEST_F(TopmostBand, TheLatestTopmostWindowIsOnTopAndAHiddenOneLeavesTheOrder) {
    Owned<test::RecordingWindow> screen;
    Owned<test::RecordingWindow> first;
    Owned<test::RecordingWindow> second;
    ASSERT_NE(screen.Create(0, "全屏", Shown({0, 0, kWidth, kHeight}, false)), 0u);
    ASSERT_NE(first.Create(0, "第一", Shown({100, 100, 400, 300}, true)), 0u);
    ASSERT_NE(second.Create(0, "第二", Shown({300, 200, 400, 300}, true)), 0u);
    screen.Activate();
    drive::ProcessEvents();
    EXPECT_TRUE(Above(second, first));
    EXPECT_TRUE(Above(first, screen));

    // With the first one gone from the screen, the second stays above the
    // full-screen window, and the first comes back on top of the band.
    first.ShowWindow(false);
    screen.Activate();
    drive::ProcessEvents();
    EXPECT_TRUE(Above(second, screen));
    first.ShowWindow(true);
    drive::ProcessEvents();
    EXPECT_TRUE(Above(first, second));
    EXPECT_TRUE(Above(second, screen));
}

TEST_F(TopmostBand, AWindowOutOfTheBandGoesBelowAWindowShownAfterIt) {
    // The lecture screen's bars leave the band when the blackboard opens over
    // it; the board and its windows then cover them.
    Owned<test::RecordingWindow> screen;
    Owned<test::RecordingWindow> left;
    Owned<test::RecordingWindow> right;
    ASSERT_NE(screen.Create(0, "全屏", Shown({0, 0, kWidth, kHeight}, false)), 0u);
    ASSERT_NE(left.Create(0, "左条", Shown({20, kHeight - 120, 400, 100}, true)), 0u);
    ASSERT_NE(right.Create(0, "右条", Shown({800, kHeight - 120, 400, 100}, true)), 0u);
    screen.Activate();
    drive::ProcessEvents();
    ASSERT_TRUE(Above(right, left));
    ASSERT_TRUE(Above(left, screen));

    left.SetTopmost(false);
    right.SetTopmost(false);
    Owned<test::RecordingWindow> board;
    WindowOptions o = Shown({0, 0, kWidth, kHeight}, false);
    o.tool = true;
    ASSERT_NE(board.Create(0, "黑板", o), 0u);
    board.Activate();
    drive::ProcessEvents();
    EXPECT_TRUE(Above(board, left)) << "board at " << At(board) << ", bar at " << At(left);
    EXPECT_TRUE(Above(board, right)) << "board at " << At(board) << ", bar at " << At(right);
    EXPECT_TRUE(Above(board, screen));
}

TEST_F(TopmostBand, AFullScreenCanvasOwnedByTheScreenStaysBelowTheBand) {
    // The lesson's pen: the lecture screen, its bars in the band, then a
    // full-screen canvas the screen owns, shown with activation, and the
    // pen's bar that the canvas owns, topmost.
    Owned<test::RecordingWindow> screen;
    ASSERT_NE(screen.Create(0, "全屏", Shown({0, 0, kWidth, kHeight}, false)), 0u);
    Owned<test::RecordingWindow> logo, left, right;
    ASSERT_NE(logo.Create(0, "标志", Shown({7, 6, 95, 54}, true)), 0u);
    ASSERT_NE(left.Create(0, "左条", Shown({20, kHeight - 120, 300, 100}, true)), 0u);
    ASSERT_NE(right.Create(0, "右条", Shown({900, kHeight - 120, 300, 100}, true)), 0u);
    screen.Activate();
    drive::ProcessEvents();
    ASSERT_TRUE(Above(logo, screen));

    Owned<test::RecordingWindow> canvas;
    WindowOptions o = Shown({0, 0, kWidth, kHeight}, false);
    o.tool = true;
    o.layered = true;
    ASSERT_NE(canvas.Create(screen.GetHWND(), "画布", o), 0u);
    Owned<test::RecordingWindow> pen;
    ASSERT_NE(pen.Create(canvas.GetHWND(), "画笔条", Shown({400, kHeight - 120, 400, 100}, true)),
              0u);
    canvas.Activate();
    drive::ProcessEvents();
    for (SkinnedWindow* bar : {&logo, &left, &right, &pen})
        EXPECT_TRUE(Above(*bar, canvas))
            << bar->GetTitle() << " at " << At(*bar) << ", the canvas at " << At(canvas);
    EXPECT_TRUE(Above(canvas, screen));

    // The screen brought forward again keeps them so, and so does a prompt
    // of the band that takes the keyboard and goes, after which the window
    // manager hands the focus back to the screen's windows.
    screen.Activate();
    drive::ProcessEvents();
    for (SkinnedWindow* bar : {&logo, &left, &right, &pen})
        EXPECT_TRUE(Above(*bar, canvas))
            << bar->GetTitle() << " at " << At(*bar) << ", the canvas at " << At(canvas);
    EXPECT_TRUE(Above(canvas, screen));
    {
        Owned<test::RecordingWindow> prompt;
        ASSERT_NE(prompt.Create(left.GetHWND(), "提示", Shown({440, 300, 400, 200}, true)), 0u);
        prompt.Activate();
        drive::ProcessEvents();
        ASSERT_TRUE(Above(prompt, canvas));
        prompt.ShowWindow(false);
        drive::ProcessEvents();
        // Once the window manager has moved the focus.
        harness::WaitUntilUi([] { return false; }, 500ms);
    }
    for (SkinnedWindow* bar : {&logo, &left, &right, &pen})
        EXPECT_TRUE(Above(*bar, canvas)) << "the prompt gone: " << bar->GetTitle() << " at "
                                         << At(*bar) << ", the canvas at " << At(canvas);
}

TEST_F(TopmostBand, AFullScreenBoardsOwnWindowsStayBelowItsBand) {
    // The blackboard: an unowned full-screen board, its full-screen canvas
    // that it owns, the logo and two bars owned by the canvas and a file bar
    // owned by the board, the four topmost.
    Owned<test::RecordingWindow> board;
    WindowOptions full = Shown({0, 0, kWidth, kHeight}, false);
    full.tool = true;
    full.layered = true;
    ASSERT_NE(board.Create(0, "黑板", full), 0u);
    Owned<test::RecordingWindow> canvas;
    ASSERT_NE(canvas.Create(board.GetHWND(), "画布", full), 0u);
    Owned<test::RecordingWindow> logo, pages, tools, files;
    ASSERT_NE(logo.Create(canvas.GetHWND(), "标志", Shown({23, 17, 95, 54}, true)), 0u);
    ASSERT_NE(pages.Create(canvas.GetHWND(), "页条", Shown({kWidth - 74, 300, 74, 263}, true)), 0u);
    ASSERT_NE(tools.Create(canvas.GetHWND(), "工具条", Shown({400, kHeight - 64, 455, 64}, true)),
              0u);
    ASSERT_NE(
        files.Create(board.GetHWND(), "文件条", Shown({kWidth - 250, kHeight - 64, 240, 64}, true)),
        0u);
    // The board, then its canvas, then the board again take the keyboard (a
    // click on each), and the band stays above both.
    for (SkinnedWindow* forward : {&board, &canvas, &board}) {
        forward->Activate();
        drive::ProcessEvents();
        for (SkinnedWindow* bar : {&logo, &pages, &tools, &files})
            EXPECT_TRUE(Above(*bar, canvas))
                << forward->GetTitle() << " forward: " << bar->GetTitle() << " at " << At(*bar)
                << ", the canvas at " << At(canvas);
        EXPECT_TRUE(Above(canvas, board)) << forward->GetTitle() << " forward";
    }
}

TEST_F(TopmostBand, TheDesktopPensBarsStayAboveItsCanvasAndItsDrawingBoard) {
    // The desktop pen over no other window: the drawing control's text
    // window, shown but of no size (so not on the screen), a full-screen
    // overlay, topmost, its canvas and its two bars that it owns, and the
    // drawing board that the canvas owns, which takes the keyboard last.
    Owned<test::RecordingWindow> text;
    ASSERT_NE(text.Create(0, "文字", Shown({0, 0, 100, 60}, false)), 0u);
    win::MoveWindow(text.GetHWND(), {0, 0, 0, 0});
    ASSERT_TRUE(harness::WaitUntilUi([&] { return At(text) < 0; }, 5s)) << At(text);
    WindowOptions full = Shown({0, 0, kWidth, kHeight}, true);
    full.layered = true;
    Owned<test::RecordingWindow> overlay;
    ASSERT_NE(overlay.Create(0, "遮罩", full), 0u);
    full.topmost = false;
    Owned<test::RecordingWindow> canvas;
    ASSERT_NE(canvas.Create(overlay.GetHWND(), "画布", full), 0u);
    Owned<test::RecordingWindow> handle, bar;
    ASSERT_NE(handle.Create(overlay.GetHWND(), "把手", Shown({426, 600, 78, 78}, true)), 0u);
    ASSERT_NE(bar.Create(overlay.GetHWND(), "工具条", Shown({486, 607, 427, 64}, true)), 0u);
    overlay.SetLayeredAlpha(1);
    canvas.SetLayeredAlpha(1);
    Owned<test::RecordingWindow> board;
    WindowOptions keyed = Shown({0, 0, kWidth, kHeight}, false);
    keyed.colourKey = QColor(255, 0, 255);
    ASSERT_NE(board.Create(canvas.GetHWND(), "画板", keyed), 0u);
    board.Activate();
    drive::ProcessEvents();
    for (SkinnedWindow* top : {&handle, &bar})
        for (SkinnedWindow* under : {&overlay, &canvas})
            EXPECT_TRUE(Above(*top, *under)) << top->GetTitle() << " at " << At(*top) << ", "
                                             << under->GetTitle() << " at " << At(*under);
    EXPECT_TRUE(Above(board, canvas));
    EXPECT_TRUE(Above(canvas, overlay));
}

TEST_F(TopmostBand, AModalDialogOfABarStaysAboveTheBandsMask) {
    // The board's save: its bar opens a mask over the screen, topmost, then
    // asks for a folder in a modal dialog the bar owns.
    Owned<test::RecordingWindow> bar;
    ASSERT_NE(bar.Create(0, "工具条", Shown({20, kHeight - 120, 400, 100}, true)), 0u);
    Owned<test::RecordingWindow> mask;
    ASSERT_NE(mask.Create(bar.GetHWND(), "MaskWnd", Shown({0, 0, kWidth, kHeight}, true)), 0u);
    ASSERT_TRUE(Above(mask, bar));
    QDialog dialog(bar.Widget());
    dialog.setWindowTitle("保存");
    dialog.resize(400, 300);
    int dialogAt = -1, maskAt = -1;
    QTimer::singleShot(0, &dialog, [&] {
        // While it waits for its answer, the stacking settles and the mask
        // is brought forward once more (a click on it).
        harness::WaitUntilUi(
            [&] {
                dialogAt = test::XStackIndex(Display(), dialog.winId());
                maskAt = At(mask);
                return dialogAt > maskAt && maskAt >= 0;
            },
            5s);
        mask.Activate();
        drive::ProcessEvents();
        harness::WaitUntilUi(
            [&] {
                dialogAt = test::XStackIndex(Display(), dialog.winId());
                maskAt = At(mask);
                return dialogAt > maskAt && maskAt >= 0;
            },
            5s);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_GT(dialogAt, maskAt) << "the dialog at " << dialogAt << ", the mask at " << maskAt;
}

TEST_F(TopmostBand, AnOpenPopUpStaysAboveTheBand) {
    // A completion list or a menu opened over the band stays on top as the
    // band is brought forward again.
    Owned<test::RecordingWindow> bar;
    ASSERT_NE(bar.Create(0, "工具条", Shown({20, kHeight - 120, 400, 100}, true)), 0u);
    QMenu menu(bar.Widget());
    menu.addAction("一");
    menu.addAction("二");
    menu.popup(QPoint(40, kHeight - 100));
    ASSERT_TRUE(harness::WaitUntilUi(
        [&] { return test::XStackIndex(Display(), menu.winId()) > At(bar); }, 5s));
    bar.Activate();
    RestackTopmostBand();
    drive::ProcessEvents();
    EXPECT_TRUE(harness::WaitUntilUi(
        [&] { return test::XStackIndex(Display(), menu.winId()) > At(bar); }, 5s))
        << "the menu at " << test::XStackIndex(Display(), menu.winId()) << ", the bar at "
        << At(bar);
    menu.close();
}

}  // namespace
}  // namespace crest::ui
