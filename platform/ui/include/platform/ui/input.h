#pragma once
// Mouse and key input as a skinned window sees it, whether it came from the
// screen (a Qt event) or from a posted mouse or key message of platform/win.
// Both are turned into these records and take one path through the window.

#include <QPoint>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace crest::ui {

enum class MouseButton { kNone, kLeft, kRight, kMiddle, kX1, kX2 };
enum class MouseAction { kMove, kDown, kUp, kDoubleClick, kWheel, kLeave };

// Keys held during an input (bit flags).
enum Modifier : unsigned {
    kModNone = 0,
    kModShift = 1,
    kModControl = 2,
    kModAlt = 4,
    kModMeta = 8,
};

// Bit of a button in MouseInput::buttons.
constexpr unsigned ButtonBit(MouseButton b) {
    return b == MouseButton::kNone ? 0u : 1u << (static_cast<unsigned>(b) - 1);
}

struct MouseInput {
    MouseAction action = MouseAction::kMove;
    MouseButton button = MouseButton::kNone;  // the button that changed (down, up, double click)
    QPoint pos;                               // window coordinates
    unsigned buttons = 0;                     // ButtonBit of every button held
    unsigned modifiers = kModNone;
    int wheelDelta = 0;  // kWheel: 120 a notch, positive away from the user

    bool Is(MouseAction a, MouseButton b) const { return action == a && button == b; }
};

struct KeyInput {
    bool down = true;  // key down, or key up
    int key = 0;       // Qt::Key
    std::string text;  // UTF-8 text the key types ("" for none)
    unsigned modifiers = kModNone;
    bool autoRepeat = false;
    // The key's code on the keyboard: the X11 key code on xcb, 0 where the
    // platform gives none (offscreen). Tells left from right Ctrl and Shift.
    std::uint32_t nativeCode = 0;
};

// Mouse messages (kWmMouseMove .. kWmXButtonDblClk, kWmMouseLeave) as input;
// nullopt for other messages. `windowOrigin` is the window's screen position,
// for the wheel's screen point.
std::optional<MouseInput> MouseInputFromMessage(win::MessageId id, win::Wparam wparam,
                                                win::Lparam lparam, QPoint windowOrigin = {});
// The message a mouse input is posted as: id, wparam and lparam.
struct MouseMessage {
    win::MessageId id = 0;
    win::Wparam wparam = 0;
    win::Lparam lparam = 0;
};
MouseMessage MessageFromMouseInput(const MouseInput& e, QPoint windowOrigin = {});

// Key messages (kWmKeyDown, kWmKeyUp, kWmChar) as input; nullopt for others.
std::optional<KeyInput> KeyInputFromMessage(win::MessageId id, win::Wparam wparam,
                                            win::Lparam lparam);
// Virtual key codes of platform/win and Qt keys; 0 for keys without one.
int QtKeyFromVirtualKey(win::Wparam vk);
win::Wparam VirtualKeyFromQtKey(int qtKey);

}  // namespace crest::ui
