/*
 * Checks how a skinned window behaves inside the window layer: modal loop, messages and filters,
 * dragging, platform input, timers, text measuring and capture. Several tests use a prompt window
 * that closes itself on a click and records what its overrides receive. They drive it with
 * messages, Qt events or direct input; a handle of 0 and a single final message then show that it
 * was destroyed. The clock and the text measure are shared by the whole program, so a test that
 * replaces one puts the default back before it ends.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QTouchEvent>

#include "platform/gfx/capture.h"
#include "platform/ui/controls.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/text_measure.h"
#include "platform/win/clock.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "ui_app.h"

namespace crest::ui {
namespace {

namespace t = crest::ui::testing;

// A prompt-like window: ok closes with 1, close with 2; counts custom messages.
class PromptWnd : public test::RecordingWindow {
  public:
    void Notify(NotifyMsg& msg) override {
        // Recorded before any Close, so the log and the last message still hold the click that
        // ended the window.
        RecordingWindow::Notify(msg);
        if (msg.type != "click") return;
        if (msg.senderName == "okBtn") Close(1);
        if (msg.senderName == "closeBtn") Close(2);
    }
    win::Lresult HandleCustomMessage(win::Message& m, bool& handled) override {
        // One message is answered here with 42; setting handled makes that the reply. Others go on
        // to the base class.
        if (m.id == win::kWmUser + 5) {
            handled = true;
            ++custom;
            return 42;
        }
        return RecordingWindow::HandleCustomMessage(m, handled);
    }
    void OnFinalMessage(win::Hwnd h) override {
        RecordingWindow::OnFinalMessage(h);
        // A count, not a flag, so that a second final message would be noticed.
        finals++;
    }
    void OnPinch(const PinchEventInfo& e) override { pinchScale = e.scale; }
    void OnTouch(const TouchEventInfo& e) override { touches.push_back(e); }
    void OnTimer(win::TimerId id) override { ticks.push_back(id); }
    std::vector<TouchEventInfo> touches;
    std::vector<win::TimerId> ticks;
    int custom = 0;
    int finals = 0;
    double pinchScale = 0;
};

class WindowBehaviour : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
};

TEST_F(WindowBehaviour, ModalLoopReturnsTheCloseResultAndDestroysTheWindow) {
    for (const auto& [button, expected] : {std::pair{"okBtn", 1}, std::pair{"closeBtn", 2}}) {
        // Each pass needs its own window, since closing destroys it.
        PromptWnd w;
        ASSERT_NE(w.Create(0, "GenericPromptWnd"), 0u);
        const win::Hwnd h = w.GetHWND();
        // The class name is the recording window's default; the title is the one given to Create.
        EXPECT_EQ(win::FindWindow("SampleWnd", "GenericPromptWnd"), h);
        // ShowModal does not return until the window closes, so the click is queued first and runs
        // inside its loop. The window is captured by reference, which holds because ShowModal
        // returns before it goes out of scope.
        QTimer::singleShot(0, [&w, b = std::string(button)] { EXPECT_TRUE(t::Click(w, b)); });
        EXPECT_EQ(w.ShowModal(), expected);
        EXPECT_FALSE(win::IsWindow(h));
        EXPECT_EQ(w.finals, 1);
        EXPECT_EQ(w.GetHWND(), 0u);
    }
}

TEST_F(WindowBehaviour, MessagesFiltersAndTimersReachTheWindow) {
    PromptWnd w;
    ASSERT_NE(w.Create(0, "Msgs"), 0u);
    // The reply is optional; a missing one becomes 0 and fails the comparison.
    EXPECT_EQ(win::SendMessage(w.GetHWND(), win::kWmUser + 5).value_or(0), 42);
    EXPECT_EQ(w.custom, 1);
    int filtered = 0;
    // A filter runs before the window's own handler. Returning true ends the matter with r as the
    // reply, so custom stays at 1; false lets the message through.
    w.AddMessageFilter([&](win::Message& m, win::Lresult& r) {
        if (m.id != win::kWmUser + 5) return false;
        ++filtered;
        r = 7;
        return true;
    });
    EXPECT_EQ(win::SendMessage(w.GetHWND(), win::kWmUser + 5).value_or(0), 7);
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(w.custom, 1);

    // Showing, moving and titling through the window layer reach the widget.
    win::ShowWindow(w.GetHWND(), true);
    EXPECT_TRUE(w.Widget()->isVisible());
    win::MoveWindow(w.GetHWND(), {30, 40, 420, 320});
    EXPECT_EQ(w.Widget()->geometry(), QRect(30, 40, 420, 320));
    // The layout follows the new width: the 30 pixel button now starts at 420 - 30 = 390.
    EXPECT_EQ(w.FindControl("closeBtn")->GetPos(), QRect(390, 0, 30, 30));
    win::SetWindowText(w.GetHWND(), "新标题");
    EXPECT_EQ(w.Widget()->windowTitle(), "新标题");

    // A posted close destroys it.
    win::PostMessage(w.GetHWND(), win::kWmClose);
    // The close waits in the queue until events are processed.
    t::ProcessEvents();
    EXPECT_EQ(w.GetHWND(), 0u);
    EXPECT_EQ(w.finals, 1);
}

TEST_F(WindowBehaviour, CaptionDragMovesTheWindowButButtonsStayButtons) {
    PromptWnd w;
    ASSERT_NE(w.Create(0, "Drag", {win::Rect{100, 100, 0, 0}, true}), 0u);
    // The skin's caption is the top 30 pixels. A button lying in it still counts as client area,
    // so pressing it does not start a drag.
    EXPECT_EQ(w.HitTest(QPoint(200, 15)), HitArea::kCaption);
    EXPECT_EQ(w.HitTest(QPoint(385, 15)), HitArea::kClient);  // the close button
    EXPECT_EQ(w.HitTest(QPoint(200, 100)), HitArea::kClient);
    w.InputMouse(ControlEvent::kMouseDown, QPoint(200, 15));
    // The mouse goes 30 right and 10 down, which takes the window from 100,100 to 130,110.
    w.InputMouse(ControlEvent::kMouseMove, QPoint(230, 25));
    w.InputMouse(ControlEvent::kMouseUp, QPoint(230, 25));
    EXPECT_EQ(w.GetRect(), (win::Rect{130, 110, 400, 300}));
    w.CenterWindow();
    const win::Size screen = win::ScreenSize();
    EXPECT_EQ(w.GetRect().x, (screen.width - 400) / 2);
}

TEST_F(WindowBehaviour, SkinsMissingRefuseCreation) {
    test::RecordingWindow w("sample/none.xml");
    // A skin that cannot be built gives handle 0, and no window is left behind under the title.
    EXPECT_EQ(w.Create(0, "Broken"), 0u);
    EXPECT_EQ(win::FindWindowByTitle("Broken"), 0u);
}

TEST_F(WindowBehaviour, QtInputReachesTheWindow) {
    PromptWnd w;
    ASSERT_NE(w.Create(0, "Touch", {win::Rect{0, 0, 0, 0}, true}), 0u);
    PinchEventInfo pinch;
    pinch.scale = 1.5;
    w.InputPinch(pinch);
    EXPECT_DOUBLE_EQ(w.pinchScale, 1.5);

    // A touch from the platform arrives in window coordinates.
    static QPointingDevice touchScreen("test touch", 4242, QInputDevice::DeviceType::TouchScreen,
                                       QPointingDevice::PointerType::Finger,
                                       QInputDevice::Capability::Position, 10, 0);
    // The window sits at 0,0, so the same point can serve as its window and screen position.
    QEventPoint point(1, QEventPoint::State::Pressed, QPointF(40, 50), QPointF(40, 50));
    QTouchEvent touch(QEvent::TouchBegin, &touchScreen, Qt::NoModifier, {point});
    // sendEvent delivers at once, so the result can be checked without running the queue.
    QCoreApplication::sendEvent(w.Widget(), &touch);
    ASSERT_EQ(w.touches.size(), 1u);
    EXPECT_EQ(w.touches[0].phase, TouchEventInfo::kBegin);
    EXPECT_EQ(w.touches[0].points.at(0).pos, QPoint(40, 50));

    // A mouse click from the platform presses the button under it.
    const QPointF at = w.FindControl("okBtn")->GetPos().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, w.Widget()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The buttons argument tells what is held after the event: the left one for the press, none
    // for the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.Widget()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Widget(), &press);
    QCoreApplication::sendEvent(w.Widget(), &release);
    EXPECT_EQ(w.last.type, "click");
    EXPECT_EQ(w.last.senderName, "okBtn");
    t::ProcessEvents();  // the click closed the window
    EXPECT_EQ(w.GetHWND(), 0u);
}

TEST_F(WindowBehaviour, TimersAndGifFramesRunOnTheWindowLayersClock) {
    // Time now moves only through Advance, so the frame and tick counts below are exact.
    auto clock = win::UseManualClock();
    PromptWnd w;
    ASSERT_NE(w.Create(0, "Timers", {win::Rect{0, 0, 0, 0}, true}), 0u);
    t::Grab(w);  // the first paint loads the GIF and starts its frames
    auto* gif = w.Find<GifAnim>("gif");
    ASSERT_EQ(gif->FrameCount(), 2);
    EXPECT_EQ(gif->FrameDelay(), 100);
    win::SetTimer(w.GetHWND(), 1, std::chrono::milliseconds(4000));
    // 150 ms is past one frame delay of 100 but short of two, so frame 1 shows; the 4000 ms timer
    // is not yet due.
    clock->Advance(std::chrono::milliseconds(150));
    t::ProcessEvents();
    EXPECT_EQ(gif->CurrentFrame(), 1);
    EXPECT_TRUE(w.ticks.empty());
    // The total is now 4050 ms, enough for one tick; a second would need 8000.
    clock->Advance(std::chrono::milliseconds(3900));
    t::ProcessEvents();
    EXPECT_EQ(w.ticks, (std::vector<win::TimerId>{1}));
    win::KillTimer(w.GetHWND(), 1);
    // Null brings back the normal clock for the tests that follow.
    win::SetClock(nullptr);
}

TEST_F(WindowBehaviour, ControlsMeasureTextInTheirOwnFont) {
    test::RecordingWindow w;
    ASSERT_NE(w.Create(0, "Measure"), 0u);
    const Control* title = w.FindControl("title");  // font 1, 16 pixels
    const Control* ok = w.FindControl("okBtn");     // the default font, 12 pixels
    EXPECT_GT(title->MeasureText("示例"), ok->MeasureText("示例"));
    // Returns the font's own size, so the results 16 and 12 show which font each control hands
    // over.
    SetTextWidthMeasure([](const QFont& f, const std::string&) { return f.pixelSize(); });
    EXPECT_EQ(title->MeasureText("x"), 16);
    EXPECT_EQ(ok->MeasureText("x"), 12);
    SetTextWidthMeasure({});
}

TEST_F(WindowBehaviour, OwnWindowsCanBeCaptured) {
    test::RecordingWindow w;
    ASSERT_NE(w.Create(0, "Captured", {win::Rect{0, 0, 0, 0}, true}), 0u);
    // Painted at once, and events run, so that the window has its content before it is captured.
    w.Widget()->repaint();
    t::ProcessEvents();
    const QImage shot = gfx::CaptureWindow(w.Widget()->windowHandle());
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(400, 300));
    // Lies in the header, right of the title and clear of the close button, so it shows the plain
    // background.
    EXPECT_EQ(shot.pixel(300, 5) | 0xff000000u, qRgb(0x1e, 0x3c, 0x78));
    EXPECT_FALSE(gfx::IsX11());
}

}  // namespace
}  // namespace crest::ui
