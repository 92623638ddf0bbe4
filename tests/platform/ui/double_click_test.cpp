// A double click is one only for the window that took the press before it.
// Qt makes a press at the spot and within the double-click time of the press
// before it a double click, even when that press went to a window hidden
// since: the window under it then takes it as its own press. Both input edges
// of the layer (a skinned window's widget, an input child window) are driven
// through Qt's own window-system input, with its timestamps.

#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "harness/ui_test.h"
#include "platform/ui/input_child_window.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "ui_app.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;

// The pointer's presses and releases as letters: d(own), u(p), 2 (double click).
std::string Letters(const std::vector<MouseAction>& seen) {
    std::string out;
    for (MouseAction a : seen) {
        if (a == MouseAction::kDown) out += 'd';
        if (a == MouseAction::kUp) out += 'u';
        if (a == MouseAction::kDoubleClick) out += '2';
    }
    return out;
}

class PressWindow : public test::RecordingWindow {
  public:
    bool OnMouse(const MouseInput& e) override {
        if (e.button == MouseButton::kLeft) seen.push_back(e.action);
        return false;
    }
    std::vector<MouseAction> seen;
};

class PressSurface : public InputChildWindow {
  public:
    bool OnMouse(const MouseInput& e) override {
        if (e.button == MouseButton::kLeft) seen.push_back(e.action);
        return true;
    }
    std::vector<MouseAction> seen;
};

// A shown sample window, with an input child over its top-left when asked.
struct Target {
    explicit Target(bool withSurface) {
        EXPECT_NE(window.Create(0, "Press", {win::Rect{100, 50, 0, 0}, true}), 0u);
        if (withSurface) {
            const win::Hwnd h = surface.Create(window, "PressSurface", "PressSurface");
            EXPECT_NE(h, 0u);
            win::MoveWindow(h, {0, 0, 60, 30});
        }
        drive::ProcessEvents();
    }
    QPoint At(bool onSurface) const {
        return onSurface ? QPoint(20, 10) : window.FindControl("okBtn")->GetPos().center();
    }
    const std::vector<MouseAction>& Seen(bool onSurface) const {
        return onSurface ? surface.seen : window.seen;
    }
    Owned<PressWindow> window;
    PressSurface surface;
};

class DoubleClick : public harness::UiTest {
  protected:
    // A left press or release on the top-level widget `top` at `at` (its
    // coordinates), 50 ms after the one before.
    void Send(QWidget& top, QPoint at, QEvent::Type type) {
        stamp_ += 50;
        ASSERT_NE(top.windowHandle(), nullptr);
        const bool press = type == QEvent::MouseButtonPress;
        qt_handleMouseEvent(top.windowHandle(), at, top.mapToGlobal(at),
                            press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type,
                            Qt::NoModifier, stamp_);
        drive::ProcessEvents();
    }
    void Click(QWidget& top, QPoint at) {
        Send(top, at, QEvent::MouseButtonPress);
        Send(top, at, QEvent::MouseButtonRelease);
    }
    void Click(Target& t, QPoint at) { Click(*t.window.Widget(), at); }
    // Past the double-click time of every press before.
    void Later(int times = 10) {
        stamp_ += times * QGuiApplication::styleHints()->mouseDoubleClickInterval();
    }
    int stamp_ = 1'000'000;
};

TEST_F(DoubleClick, APressAfterOneOnAHiddenWindowIsAPressAndARealDoubleClickStaysOne) {
    ASSERT_GT(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 100);
    for (bool onSurface : {false, true}) {
        SCOPED_TRACE(onSurface ? "input child" : "skinned window");
        {
            // The first window takes a click and hides; the one under it is
            // pressed at the same spot at once.
            Later();
            Target first(onSurface), second(onSurface);
            const QPoint at = first.At(onSurface);
            ASSERT_EQ(second.At(onSurface), at);
            Click(first, at);
            first.window.ShowWindow(false);
            drive::ProcessEvents();
            Click(second, at);
            EXPECT_EQ(Letters(first.Seen(onSurface)), "du");
            EXPECT_EQ(Letters(second.Seen(onSurface)), "du");
            if (!onSurface) {
                const auto& log = second.window.log;
                EXPECT_EQ(std::count(log.begin(), log.end(), "click:okBtn:Button"), 1);
            }
        }
        {
            // The same after a click on a widget outside the layer, which
            // leaves no record: the window's own click before it is too old.
            Later();
            Target only(onSurface);
            const QPoint at = only.At(onSurface);
            Click(only, at);
            QWidget plain;
            plain.setGeometry(only.window.Widget()->geometry());
            plain.show();
            drive::ProcessEvents();
            Later(2);
            Click(plain, at);
            plain.hide();
            drive::ProcessEvents();
            Click(only, at);
            EXPECT_EQ(Letters(only.Seen(onSurface)), "dudu");
        }
        {
            // Two clicks on one window within the time: a double click.
            Later();
            Target only(onSurface);
            const QPoint at = only.At(onSurface);
            Click(only, at);
            Click(only, at);
            EXPECT_EQ(Letters(only.Seen(onSurface)), "du2u");
        }
    }
}

}  // namespace
}  // namespace crest::ui
