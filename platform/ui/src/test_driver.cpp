/*
 * Drives skinned windows the way a user would, with made-up mouse, key, wheel and touch input, and
 * captures what they draw. The helpers that take a control's name render first, look the control
 * up and aim at its centre, returning false if it cannot be hit. Most input goes straight into the
 * window's Input methods, touch goes as a Qt event to its widget, and PostMouse queues a window
 * message that ProcessEvents can deliver. Two scoped objects swap in their own file dialog and
 * cursor move handlers and put the previous ones back when destroyed.
 */
#include "platform/ui/test_driver.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>

#include "platform/gfx/image_codec.h"
#include "platform/ui/input.h"
#include "platform/ui/window_stack.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ui::testing {
namespace {

// The rectangle must not be empty because callers aim at its centre. It is only as fresh as the
// last layout, so they call Render before this.
Control* Shown(SkinnedWindow& w, const std::string& name) {
    Control* c = w.FindControl(name);
    return c && c->IsShown() && !c->GetPos().isEmpty() ? c : nullptr;
}

}  // namespace

// The move goes first, so the window knows the pointer is at pt before the button goes down.
void ClickAt(SkinnedWindow& window, QPoint pt) {
    window.InputMouse(ControlEvent::kMouseMove, pt);
    window.InputMouse(ControlEvent::kMouseDown, pt);
    window.InputMouse(ControlEvent::kMouseUp, pt);
}

// True means the input was sent, not that the control reacted to it.
bool Click(SkinnedWindow& window, const std::string& name) {
    window.Render();  // lays the window out
    Control* c = Shown(window, name);
    if (!c) return false;
    ClickAt(window, c->GetPos().center());
    return true;
}

bool Hover(SkinnedWindow& window, const std::string& name) {
    window.Render();
    Control* c = Shown(window, name);
    if (!c) return false;
    window.InputMouse(ControlEvent::kMouseMove, c->GetPos().center());
    return true;
}

// InputKey names no control, so the click beforehand is what picks the one to receive the text. If
// that click finds no target, no text is sent.
bool Type(SkinnedWindow& window, const std::string& name, const std::string& text) {
    if (!Click(window, name)) return false;
    // One character at a time, as a keyboard delivers them.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of a UTF-8 sequence: 0xC3 starts two bytes, 0xE2 three,
        // and anything below 0xC0 is taken alone. In a sequence cut short at the end, substr
        // returns what is left and the loop stops.
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        // Text travels with key code 0; PressKey does the reverse, a key code with empty text.
        window.InputKey(0, text.substr(i, n));
        i += n;
    }
    return true;
}

void PressKey(SkinnedWindow& window, int qtKey) { window.InputKey(qtKey, ""); }

void ClickAt(SkinnedWindow& window, QPoint pt, MouseButton button, unsigned modifiers, bool dbl) {
    MouseInput e;
    e.pos = pt;
    e.modifiers = modifiers;
    // Sent before action and button are filled in, so this first input carries only the position
    // and modifiers over the defaults of MouseInput.
    window.InputMouse(e);
    e.button = button;
    for (MouseAction a :
         {MouseAction::kDown, MouseAction::kUp, MouseAction::kDoubleClick, MouseAction::kUp}) {
        // Stopping here also skips the kUp that follows, so a single click is down, up and a
        // double click is down, up, double, up.
        if (!dbl && a == MouseAction::kDoubleClick) break;
        e.action = a;
        // Holds the buttons that are still down after the event, hence 0 on a release.
        e.buttons = a == MouseAction::kUp ? 0 : ButtonBit(button);
        window.InputMouse(e);
    }
}

bool RightClick(SkinnedWindow& window, const std::string& name, unsigned modifiers) {
    window.Render();
    Control* c = Shown(window, name);
    if (!c) return false;
    ClickAt(window, c->GetPos().center(), MouseButton::kRight, modifiers);
    return true;
}

bool DoubleClick(SkinnedWindow& window, const std::string& name) {
    window.Render();
    Control* c = Shown(window, name);
    if (!c) return false;
    ClickAt(window, c->GetPos().center(), MouseButton::kLeft, kModNone, true);
    return true;
}

// One notch is 120 wheel units, as in Windows wheel messages: 2 notches give 240, and -1 gives
// -120 the other way.
void Wheel(SkinnedWindow& window, QPoint pt, int notches) { window.InputWheel(pt, notches * 120); }

namespace {

// A touch event of the test screen to `widget`, at its points.
void SendTouch(QWidget* widget, TouchEventInfo::Phase phase,
               const std::vector<TouchPoint>& contacts) {
    if (widget == nullptr) return;
    // One device serves all calls and is static because touch events keep a pointer to it. It
    // reports up to 10 points at once and has no buttons.
    static QPointingDevice screen("test touch screen", 7301, QInputDevice::DeviceType::TouchScreen,
                                  QPointingDevice::PointerType::Finger,
                                  QInputDevice::Capability::Position, 10, 0);
    QList<QEventPoint> points;
    for (const TouchPoint& c : contacts) {
        // Updated is Qt's state for a moved point, so kMoved needs no assignment below.
        QEventPoint::State state = QEventPoint::State::Updated;
        switch (c.state) {
            case TouchPoint::kPressed:
                state = QEventPoint::State::Pressed;
                break;
            case TouchPoint::kReleased:
                state = QEventPoint::State::Released;
                break;
            case TouchPoint::kStationary:
                state = QEventPoint::State::Stationary;
                break;
            case TouchPoint::kMoved:
                break;
        }
        const QPointF at(c.pos);
        // Contacts are given in widget coordinates; the global position is worked out from them.
        points.push_back(QEventPoint(c.id, state, at, widget->mapToGlobal(at)));
    }
    const QEvent::Type type = phase == TouchEventInfo::kBegin ? QEvent::TouchBegin
                              : phase == TouchEventInfo::kEnd ? QEvent::TouchEnd
                                                              : QEvent::TouchUpdate;
    QTouchEvent e(type, &screen, Qt::NoModifier, points);
    // sendEvent delivers before it returns, so the event and its points can live on the stack.
    QCoreApplication::sendEvent(widget, &e);
}

}  // namespace

void Touch(SkinnedWindow& window, TouchEventInfo::Phase phase,
           const std::vector<TouchPoint>& contacts) {
    SendTouch(window.Widget(), phase, contacts);
}

void Touch(InputChildWindow& window, TouchEventInfo::Phase phase,
           const std::vector<TouchPoint>& contacts) {
    SendTouch(window.Widget(), phase, contacts);
}

// Nothing has reached the window when this returns: the message waits until the queue is pumped,
// for example by ProcessEvents. The result only tells whether posting worked.
bool PostMouse(win::Hwnd hwnd, MouseAction action, MouseButton button, QPoint pt,
               unsigned modifiers) {
    MouseInput e;
    e.action = action;
    e.button = button;
    e.pos = pt;
    e.modifiers = modifiers;
    if (action == MouseAction::kDown || action == MouseAction::kDoubleClick)
        e.buttons = ButtonBit(button);
    // Stays at (0, 0) if the window's details cannot be read.
    QPoint origin;
    if (auto info = win::GetWindowInfo(hwnd)) origin = QPoint(info->rect.x, info->rect.y);
    const MouseMessage m = MessageFromMouseInput(e, origin);
    return win::PostMessage(hwnd, m.id, m.wparam, m.lparam).ok;
}

namespace {
void Key(SkinnedWindow& window, bool down, int qtKey, unsigned modifiers, std::uint32_t code) {
    KeyInput k;
    k.down = down;
    k.key = qtKey;
    k.modifiers = modifiers;
    k.nativeCode = code;
    window.InputKey(k);
}
}  // namespace

// Sends the press alone. A chord is built by nesting: KeyDown A, KeyDown B, KeyUp B, KeyUp A.
void KeyDown(SkinnedWindow& window, int qtKey, unsigned modifiers, std::uint32_t nativeCode) {
    Key(window, true, qtKey, modifiers, nativeCode);
}

void KeyUp(SkinnedWindow& window, int qtKey, unsigned modifiers, std::uint32_t nativeCode) {
    Key(window, false, qtKey, modifiers, nativeCode);
}

// A window that holds the mouse capture gets the click even when the point lies over another one.
// Returns null, with nothing sent, if there is neither.
SkinnedWindow* ClickScreen(QPoint screenPt, MouseButton button) {
    SkinnedWindow* w = CapturingWindow();
    if (w == nullptr) w = WindowAtScreenPoint(screenPt);
    if (w == nullptr) return nullptr;
    const win::Rect r = w->GetRect();
    // Screen to window coordinates: a click at (150, 90) on a window at (100, 50) lands at (50,
    // 40).
    const QPoint pt = screenPt - QPoint(r.x, r.y);
    if (button == MouseButton::kLeft)
        ClickAt(*w, pt);
    else
        ClickAt(*w, pt, button);
    return w;
}

QImage Grab(SkinnedWindow& window) { return window.Render(); }

bool SaveGrab(SkinnedWindow& window, const std::string& pngPath) {
    return gfx::SaveImageFile(window.Render(), pngPath, gfx::ImageFormat::kPng);
}

// The handlers capture this, so the object must stay in place while they are installed. Each
// request is recorded before an answer is looked for, so unanswered ones show up too. Answers form
// one queue for all three dialog kinds and must be added in the order the dialogs will open.
FileDialogAnswers::FileDialogAnswers() {
    FileDialogHandler h;
    h.open = [this](const OpenFileRequest& r) {
        requests_.push_back({false, r, {}, false, {}});
        // With no answer queued, the dialog behaves as if cancelled.
        if (answers_.empty()) return std::vector<std::string>{};
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        return a.files;
    };
    h.save = [this](const SaveFileRequest& r) -> std::optional<std::string> {
        requests_.push_back({true, {}, r, false, {}});
        return NextPath();
    };
    h.folder = [this](const FolderRequest& r) -> std::optional<std::string> {
        requests_.push_back({false, {}, {}, true, r});
        return NextPath();
    };
    previous_ = SetFileDialogHandler(std::move(h));
}

// Nested instances must end in reverse order, or an outdated handler is put back.
FileDialogAnswers::~FileDialogAnswers() { SetFileDialogHandler(std::move(previous_)); }

void FileDialogAnswers::Open(std::vector<std::string> files) {
    answers_.push_back({std::move(files)});
}
void FileDialogAnswers::Save(std::string path) { answers_.push_back({{std::move(path)}}); }
void FileDialogAnswers::Folder(std::string path) { answers_.push_back({{std::move(path)}}); }
// An answer without files stands for cancel: open returns an empty list and NextPath returns
// nullopt.
void FileDialogAnswers::Cancel() { answers_.push_back({}); }

CursorMoves::CursorMoves() {
    previous_ = SetCursorMoveHandler([this](QPoint pt) { moves_.push_back(pt); });
}

CursorMoves::~CursorMoves() { SetCursorMoveHandler(std::move(previous_)); }

// Uses up one answer even if it is a cancel. If the answer holds several files, the first is
// returned and the rest are dropped.
std::optional<std::string> FileDialogAnswers::NextPath() {
    if (answers_.empty()) return std::nullopt;
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    if (a.files.empty()) return std::nullopt;
    return a.files.front();
}

void ProcessEvents() {
    // Handling one queue can fill the other, so both are pumped in turn. The fixed three rounds
    // keep this from running forever; a longer chain of posts needs another call.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        win::ProcessPendingMessages();
    }
}

}  // namespace crest::ui::testing
