// Mouse and key input: every button with modifiers, double click, wheel,
// keys down and up, capture, cursor and window kinds; screen events and
// posted messages take one path.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "harness/ui_test.h"
#include "platform/ui/ui.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"

namespace crest::ui {
namespace {

namespace drive = harness::drive;

// Flattens an input to one line, so a failed comparison prints whole. A right press with shift at
// 5,5 reads "…/2@5,5 b2 m1 w0". Tests below search for pieces such as "b2 m1", "@-450,-440" and
// the prefix "2/2", so the order and separators here must change together with them.
std::string Describe(const MouseInput& e) {
    return std::to_string(static_cast<int>(e.action)) + "/" +
           std::to_string(static_cast<int>(e.button)) + "@" + std::to_string(e.pos.x()) + "," +
           std::to_string(e.pos.y()) + " b" + std::to_string(e.buttons) + " m" +
           std::to_string(e.modifiers) + " w" + std::to_string(e.wheelDelta);
}

class InputWnd : public SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "InputWnd"; }
    std::string GetSkinFile() override { return "sample/sample.xml"; }
    // Records first, then answers with `swallow`: true keeps the input from the controls, false
    // lets a button see its press and release. Entries are kept in order of arrival, which the
    // tests index by.
    bool OnMouse(const MouseInput& e) override {
        mouse.push_back(Describe(e));
        return swallow;
    }
    bool OnKey(const KeyInput& e) override {
        // Ctrl+C going down with native code 54 is kept as "down 67 m2 c54".
        keys.push_back((e.down ? "down " : "up ") + std::to_string(e.key) + " m" +
                       std::to_string(e.modifiers) + " c" + std::to_string(e.nativeCode));
        return false;
    }
    void Notify(NotifyMsg& msg) override {
        if (msg.type == kNotifyClick) clicks.push_back(msg.senderName);
    }
    void OnCaptureLost() override { ++captureLost; }
    std::vector<std::string> mouse, keys, clicks;
    bool swallow = false;
    int captureLost = 0;
};

class Input : public harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The origin 100,50 matters: tests add it to turn window points into screen points. A
        // failed ASSERT here ends SetUp, and gtest then skips the test body.
        ASSERT_NE(w_.Create(0, "Input", {win::Rect{100, 50, 0, 0}, true}), 0u);
        drive::ProcessEvents();
    }
    Owned<InputWnd> w_;
};

TEST_F(Input, ScreenEventsAndPostedMessagesGiveTheSameInput) {
    // Each row holds one input twice: the first four fields build the Qt event, the last three the
    // posted message and the expected result. `held` is the state after the event, as Qt reports
    // it, so a release row has NoButton.
    struct Step {
        QEvent::Type qt;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers mods;
        MouseAction action;
        MouseButton ours;
        unsigned modifiers;
    } steps[] = {
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, MouseAction::kMove,
         MouseButton::kNone, kModNone},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ControlModifier,
         MouseAction::kDown, MouseButton::kRight, kModControl},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::ControlModifier,
         MouseAction::kUp, MouseButton::kRight, kModControl},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::ShiftModifier,
         MouseAction::kDown, MouseButton::kMiddle, kModShift},
        // A double click follows the window's own press of the same button.
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
         MouseAction::kDown, MouseButton::kLeft, kModNone},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, MouseAction::kUp,
         MouseButton::kLeft, kModNone},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton,
         Qt::ShiftModifier | Qt::AltModifier, MouseAction::kDoubleClick, MouseButton::kLeft,
         kModShift | kModAlt},
        {QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, Qt::NoModifier,
         MouseAction::kDown, MouseButton::kX1, kModNone},
        {QEvent::MouseButtonPress, Qt::ForwardButton, Qt::ForwardButton, Qt::NoModifier,
         MouseAction::kDown, MouseButton::kX2, kModNone},
    };
    w_.swallow = true;  // keep the controls out of it
    const QPointF at(250, 20);
    for (const Step& s : steps) {
        w_.mouse.clear();
        QMouseEvent e(s.qt, at, w_.Widget()->mapToGlobal(at), s.button, s.held, s.mods);
        // sendEvent delivers before it returns, while the posted message waits for ProcessEvents.
        // So entry 0 is the screen's and entry 1 the message's, and the size check guards both
        // indexes.
        QCoreApplication::sendEvent(w_.Widget(), &e);
        ASSERT_TRUE(drive::PostMouse(w_.GetHWND(), s.action, s.ours, at.toPoint(), s.modifiers));
        drive::ProcessEvents();
        ASSERT_EQ(w_.mouse.size(), 2u) << s.qt;
        EXPECT_EQ(w_.mouse[0], w_.mouse[1])
            << "screen " << w_.mouse[0] << " posted " << w_.mouse[1];
        MouseInput expected;
        expected.action = s.action;
        expected.button = s.ours;
        expected.pos = at.toPoint();
        // The mask is what is still held after the event: the right press gives b2, its release
        // b0. For the move, the bit of kNone has to come out as 0.
        expected.buttons = s.action == MouseAction::kUp ? 0 : ButtonBit(s.ours);
        expected.modifiers = s.modifiers;
        // Comparing the two paths alone would pass if both were wrong in the same way, so one is
        // also held against values built by hand.
        EXPECT_EQ(w_.mouse[0], Describe(expected));
    }

    // The wheel: 120 a notch, at the same window point either way.
    w_.mouse.clear();
    // The turn is in the angle delta, -240 or two notches towards the user; the pixel delta is
    // left null.
    QWheelEvent wheel(at, w_.Widget()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w_.Widget(), &wheel);
    MouseInput turn;
    turn.action = MouseAction::kWheel;
    turn.pos = at.toPoint();
    turn.wheelDelta = -240;
    turn.modifiers = kModControl;
    // The second argument is the window's screen origin: 250 + 100 = 350 and 20 + 50 = 70 go into
    // the message. Handling it has to take the origin off again, or the two entries below would
    // differ.
    const MouseMessage m = MessageFromMouseInput(turn, QPoint(100, 50));
    EXPECT_EQ(win::LparamX(m.lparam), 350);  // the wheel's point is on the screen
    win::PostMessage(w_.GetHWND(), m.id, m.wparam, m.lparam);
    drive::ProcessEvents();
    ASSERT_EQ(w_.mouse.size(), 2u);
    EXPECT_EQ(w_.mouse[0], w_.mouse[1]);
    EXPECT_EQ(w_.mouse[0], Describe(turn));
}

TEST_F(Input, APostedLeftClickPressesTheButtonUnderIt) {
    // GetPos is in the window's coordinates, the same ones PostMouse takes, so the centre needs no
    // mapping.
    const QPoint ok = w_.FindControl("okBtn")->GetPos().center();
    ASSERT_TRUE(drive::PostMouse(w_.GetHWND(), MouseAction::kMove, MouseButton::kNone, ok));
    ASSERT_TRUE(drive::PostMouse(w_.GetHWND(), MouseAction::kDown, MouseButton::kLeft, ok));
    ASSERT_TRUE(drive::PostMouse(w_.GetHWND(), MouseAction::kUp, MouseButton::kLeft, ok));
    drive::ProcessEvents();
    // `swallow` is still false here; with it set, the button would get no press and `clicks` would
    // stay empty.
    EXPECT_EQ(w_.clicks, (std::vector<std::string>{"okBtn"}));
    // A right click is no click of the button, but reaches the window.
    w_.mouse.clear();
    EXPECT_TRUE(drive::RightClick(w_, "okBtn", kModShift));
    // Still the one click from the left button above; `clicks` was not cleared.
    EXPECT_EQ(w_.clicks.size(), 1u);
    ASSERT_EQ(w_.mouse.size(), 3u);
    // Entry 1 is the press: b2 is the right button held and m1 is shift. A release would show b0.
    EXPECT_NE(w_.mouse[1].find("b2 m1"), std::string::npos) << w_.mouse[1];
}

TEST_F(Input, KeysDownAndUpFromTheScreenAndFromMessages) {
    // The 54 is Qt's native scan code, which has to arrive as `nativeCode`; the two zeros after it
    // are the native virtual key and modifiers.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, 54, 0, 0);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, 54, 0, 0);
    QCoreApplication::sendEvent(w_.Widget(), &down);
    QCoreApplication::sendEvent(w_.Widget(), &up);
    // A key message's lparam holds the repeat count in its low word and the scan code from bit 16,
    // so this is one press with code 28, expected as c28. The virtual key must become Qt's key
    // value.
    win::PostMessage(w_.GetHWND(), win::kWmKeyDown, win::kVkReturn, 1 | (28 << 16));
    // A release with no press before it is still reported, and an lparam of 0 gives c0.
    win::PostMessage(w_.GetHWND(), win::kWmKeyUp, 'A', 0);
    drive::ProcessEvents();
    EXPECT_EQ(w_.keys, (std::vector<std::string>{
                           "down " + std::to_string(Qt::Key_C) + " m2 c54",
                           "up " + std::to_string(Qt::Key_C) + " m2 c54",
                           "down " + std::to_string(Qt::Key_Return) + " m0 c28",
                           "up " + std::to_string(Qt::Key_A) + " m0 c0",
                       }));
    // Typed text reaches the focused edit through the same path.
    EXPECT_TRUE(drive::Type(w_, "edit", "班"));
    // The character takes three bytes in UTF-8, so text cut or handled by the byte would not
    // compare equal.
    EXPECT_EQ(w_.FindControl("edit")->GetText(), "班");
}

TEST_F(Input, MessageFiltersSeeMouseInputLikeAnyMessage) {
    int seen = 0;
    // Returning true ends the message there; the press is counted but passed on, so only the
    // release is withheld from OnMouse.
    w_.AddMessageFilter([&](win::Message& m, win::Lresult&) {
        if (m.id == win::kWmRButtonDown) ++seen;
        return m.id == win::kWmRButtonUp;  // swallowed before the window
    });
    drive::ClickAt(w_, QPoint(5, 5), MouseButton::kRight);
    EXPECT_TRUE(
        drive::PostMouse(w_.GetHWND(), MouseAction::kDown, MouseButton::kRight, QPoint(5, 5)));
    drive::ProcessEvents();
    // One press from ClickAt and one from the posted message.
    EXPECT_EQ(seen, 2);
    // rfind with position 0 tests for a prefix. "2/2" is the number of the action, then of the
    // button, so it must follow those enums if their values change.
    EXPECT_EQ(std::count_if(w_.mouse.begin(), w_.mouse.end(),
                            [](const std::string& s) { return s.rfind("2/2", 0) == 0; }),
              0);  // no right-button up reached the window
}

TEST_F(Input, CaptureTakesPressesOutsideTheWindowUntilReleased) {
    Owned<InputWnd> popup;
    ASSERT_NE(popup.Create(0, "Popup", {win::Rect{600, 500, 0, 0}, true}), 0u);
    const QPoint onMain(150, 60);  // a screen point over the main window only
    EXPECT_EQ(drive::ClickScreen(onMain), &w_);

    popup.SetCapture();
    EXPECT_TRUE(popup.HasCapture());
    popup.mouse.clear();
    EXPECT_EQ(drive::ClickScreen(onMain), &popup);
    ASSERT_FALSE(popup.mouse.empty());
    // 150 - 600 = -450 and 60 - 500 = -440: a captured press keeps the popup's own coordinates,
    // negative and not clamped to its area.
    EXPECT_NE(popup.mouse[1].find("@-450,-440"), std::string::npos) << popup.mouse[1];

    // Another window taking the capture tells the first.
    w_.SetCapture();
    EXPECT_EQ(popup.captureLost, 1);
    EXPECT_FALSE(popup.HasCapture());
    w_.ReleaseCapture();
    // A window that releases the capture itself is told as well, just like one that has it taken
    // away.
    EXPECT_EQ(w_.captureLost, 1);
    EXPECT_EQ(CapturingWindow(), nullptr);

    // A hidden or destroyed window lets the capture go.
    popup.SetCapture();
    popup.ShowWindow(false);
    EXPECT_EQ(CapturingWindow(), nullptr);
    popup.ShowWindow(true);
    popup.SetCapture();
    popup.Destroy();
    EXPECT_EQ(CapturingWindow(), nullptr);
    // With the popup gone, the same point finds the main window again, as before the capture.
    EXPECT_EQ(drive::ClickScreen(onMain), &w_);
}

TEST_F(Input, CursorKindAndTitleReachTheScreen) {
    w_.SetCursor(CursorShape::kCross);
    EXPECT_EQ(w_.Widget()->cursor().shape(), Qt::CrossCursor);
    w_.SetCursorImage("sample/icon.png", QPoint(3, 4));
    EXPECT_EQ(w_.GetCursor(), CursorShape::kImage);
    EXPECT_EQ(w_.Widget()->cursor().shape(), Qt::BitmapCursor);
    // The hot spot is the pixel of the image that does the pointing, and has to pass to Qt
    // unchanged.
    EXPECT_EQ(w_.Widget()->cursor().hotSpot(), QPoint(3, 4));

    // The title is the native title from the start; a tool window is one to Qt.
    EXPECT_EQ(w_.Widget()->windowTitle(), "Input");
    EXPECT_FALSE(w_.Widget()->windowFlags().testFlag(Qt::Tool));
    Owned<InputWnd> tool;
    WindowOptions kind;
    // These are set before Create, so the widget has its flags from the start; Qt hides a shown
    // widget when its window flags change.
    kind.tool = true;
    kind.topmost = true;
    kind.colourKey = QColor(255, 0, 255);
    ASSERT_NE(tool.Create(0, "工具", kind), 0u);
    EXPECT_TRUE(tool.IsToolWindow());
    EXPECT_TRUE(tool.Widget()->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(tool.IsTopmost());
    EXPECT_EQ(tool.Widget()->windowTitle(), "工具");
}

TEST_F(Input, ATouchStrokeIsTheLeftButtonsPressMovesAndReleaseToo) {
    // The window's touch handler sees the touch; the window also gets the
    // mouse input that the finger stands for, as from the pointer.
    struct Touched : InputWnd {
        void OnTouch(const TouchEventInfo& e) override { touches.push_back(e.points.size()); }
        std::vector<std::size_t> touches;
    };
    Owned<Touched> w;
    ASSERT_NE(w.Create(0, "Touched", {win::Rect{300, 80, 0, 0}, true}), 0u);
    drive::ProcessEvents();
    w.swallow = true;
    harness::TouchStroke(w, {{250, 20}, {260, 25}, {270, 30}});
    // One begin, an update for each of the two later points, and an end at the last point: 1 + 2 +
    // 1 = 4.
    EXPECT_EQ(w.touches.size(), 4u);
    // Modifiers and wheel delta stay at their defaults, so a finger's input is expected to carry
    // neither.
    const auto at = [](MouseAction a, MouseButton b, QPoint p, unsigned held) {
        MouseInput e;
        e.action = a;
        e.button = b;
        e.pos = p;
        e.buttons = held;
        return Describe(e);
    };
    const unsigned left = ButtonBit(MouseButton::kLeft);
    // The moves name no button, since none changed, but keep left in the held mask; the release
    // has an empty mask.
    EXPECT_EQ(w.mouse,
              (std::vector<std::string>{at(MouseAction::kDown, MouseButton::kLeft, {250, 20}, left),
                                        at(MouseAction::kMove, MouseButton::kNone, {260, 25}, left),
                                        at(MouseAction::kMove, MouseButton::kNone, {270, 30}, left),
                                        at(MouseAction::kUp, MouseButton::kLeft, {270, 30}, 0)}));

    // A second finger stands for nothing; the first one's moves go to the
    // window that took the capture, in its own coordinates.
    w.mouse.clear();
    w_.swallow = true;
    drive::Touch(w, TouchEventInfo::kBegin, {{1, {250, 20}, TouchPoint::kPressed}});
    // Taken in mid-stroke, after the press went to `w`, so only what follows may change windows.
    w_.SetCapture();
    drive::Touch(w, TouchEventInfo::kUpdate,
                 {{1, {260, 20}, TouchPoint::kMoved}, {2, {300, 30}, TouchPoint::kPressed}});
    drive::Touch(w, TouchEventInfo::kEnd,
                 {{1, {260, 20}, TouchPoint::kReleased}, {2, {300, 30}, TouchPoint::kReleased}});
    EXPECT_EQ(
        w.mouse,
        (std::vector<std::string>{at(MouseAction::kDown, MouseButton::kLeft, {250, 20}, left)}));
    // 260,20 in `w` is 560,100 on the screen, as `w` stands at 300,80; less the main window's
    // 100,50 that is 460,50. This list was never cleared, so it also shows that the first stroke
    // left nothing here.
    EXPECT_EQ(w_.mouse,
              (std::vector<std::string>{at(MouseAction::kMove, MouseButton::kNone, {460, 50}, left),
                                        at(MouseAction::kUp, MouseButton::kLeft, {460, 50}, 0)}));
    w_.ReleaseCapture();
}

}  // namespace
}  // namespace crest::ui
