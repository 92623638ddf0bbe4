/*
 * Translates mouse and key input between window messages and the MouseInput and KeyInput
 * structures, and key codes between virtual keys and Qt keys. Button and modifier flags pass
 * through bit conversions that mirror each other, and shared tables serve both directions for
 * button messages and special keys. Wheel messages carry screen coordinates, so the origin is
 * applied to them alone.
 */
#include "platform/ui/input.h"

#include <QString>
#include <Qt>
#include <array>

#include "platform/win/input.h"

namespace crest::ui {
namespace {

using namespace crest::win;

unsigned ButtonsFromFlags(Wparam flags) {
    unsigned b = 0;
    if (flags & kMkLButton) b |= ButtonBit(MouseButton::kLeft);
    if (flags & kMkRButton) b |= ButtonBit(MouseButton::kRight);
    if (flags & kMkMButton) b |= ButtonBit(MouseButton::kMiddle);
    if (flags & kMkXButton1) b |= ButtonBit(MouseButton::kX1);
    if (flags & kMkXButton2) b |= ButtonBit(MouseButton::kX2);
    return b;
}

unsigned ModifiersFromFlags(Wparam flags) {
    unsigned m = kModNone;
    if (flags & kMkShift) m |= kModShift;
    if (flags & kMkControl) m |= kModControl;
    if (flags & kMkAlt) m |= kModAlt;
    return m;
}

// Inverse of the two functions above, merging both bit sets into one flag word.
Wparam FlagsFrom(unsigned buttons, unsigned modifiers) {
    Wparam f = 0;
    if (buttons & ButtonBit(MouseButton::kLeft)) f |= kMkLButton;
    if (buttons & ButtonBit(MouseButton::kRight)) f |= kMkRButton;
    if (buttons & ButtonBit(MouseButton::kMiddle)) f |= kMkMButton;
    if (buttons & ButtonBit(MouseButton::kX1)) f |= kMkXButton1;
    if (buttons & ButtonBit(MouseButton::kX2)) f |= kMkXButton2;
    if (modifiers & kModShift) f |= kMkShift;
    if (modifiers & kModControl) f |= kMkControl;
    if (modifiers & kModAlt) f |= kMkAlt;
    return f;
}

struct ButtonMessages {
    MouseButton button;
    MessageId down, up, dbl;
};
// The X buttons are absent because they share one set of message ids and are told apart by the
// high word of wparam.
constexpr std::array<ButtonMessages, 3> kButtonMessages{{
    {MouseButton::kLeft, kWmLButtonDown, kWmLButtonUp, kWmLButtonDblClk},
    {MouseButton::kRight, kWmRButtonDown, kWmRButtonUp, kWmRButtonDblClk},
    {MouseButton::kMiddle, kWmMButtonDown, kWmMButtonUp, kWmMButtonDblClk},
}};

struct KeyPair {
    Wparam vk;
    int qt;
};
// Row order matters: the search by Qt key takes the first match, so Qt::Key_Shift gives kVkShift.
// The left and right variants must stay after the plain keys.
constexpr std::array<KeyPair, 22> kKeys{{
    {kVkBack, Qt::Key_Backspace},   {kVkTab, Qt::Key_Tab},         {kVkReturn, Qt::Key_Return},
    {kVkShift, Qt::Key_Shift},      {kVkControl, Qt::Key_Control}, {kVkMenu, Qt::Key_Alt},
    {kVkEscape, Qt::Key_Escape},    {kVkSpace, Qt::Key_Space},     {kVkPrior, Qt::Key_PageUp},
    {kVkNext, Qt::Key_PageDown},    {kVkEnd, Qt::Key_End},         {kVkHome, Qt::Key_Home},
    {kVkLeft, Qt::Key_Left},        {kVkUp, Qt::Key_Up},           {kVkRight, Qt::Key_Right},
    {kVkDown, Qt::Key_Down},        {kVkInsert, Qt::Key_Insert},   {kVkDelete, Qt::Key_Delete},
    {kVkLShift, Qt::Key_Shift},     {kVkRShift, Qt::Key_Shift},    {kVkLControl, Qt::Key_Control},
    {kVkRControl, Qt::Key_Control},
}};

}  // namespace

int QtKeyFromVirtualKey(Wparam vk) {
    // Digits and upper-case letters have the same value in both sets, so 'A' (65) passes
    // unchanged.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<int>(vk);
    // Both sets number the function keys consecutively, so kVkF1 + 4 becomes Qt::Key_F5.
    if (vk >= kVkF1 && vk < kVkF1 + 24) return Qt::Key_F1 + static_cast<int>(vk - kVkF1);
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.qt;
    return 0;
}

Wparam VirtualKeyFromQtKey(int key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return static_cast<Wparam>(key);
    // Keypad Enter has no row in kKeys, so it is folded into kVkReturn here; translating back
    // gives Qt::Key_Return.
    if (key == Qt::Key_Enter) return kVkReturn;
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + 24) return kVkF1 + (key - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == key) return k.vk;
    return 0;
}

std::optional<MouseInput> MouseInputFromMessage(MessageId id, Wparam wparam, Lparam lparam,
                                                QPoint origin) {
    MouseInput e;
    e.buttons = ButtonsFromFlags(wparam);
    e.modifiers = ModifiersFromFlags(wparam);
    e.pos = QPoint(LparamX(lparam), LparamY(lparam));
    // No action is set for a move, so this relies on the one a new MouseInput starts with.
    if (id == kWmMouseMove) return e;
    if (id == kWmMouseLeave) {
        e.action = MouseAction::kLeave;
        // A leave message carries no position, so the point is placed outside the client area.
        e.pos = QPoint(-1, -1);
        return e;
    }
    if (id == kWmMouseWheel) {
        e.action = MouseAction::kWheel;
        e.wheelDelta = WheelDelta(wparam);
        // Converts screen to client coordinates: (500, 300) with the origin (100, 50) gives (400,
        // 250).
        e.pos -= origin;
        return e;
    }
    for (const ButtonMessages& b : kButtonMessages) {
        if (id != b.down && id != b.up && id != b.dbl) continue;
        e.button = b.button;
        e.action = id == b.down ? MouseAction::kDown
                   : id == b.up ? MouseAction::kUp
                                : MouseAction::kDoubleClick;
        return e;
    }
    if (id >= kWmXButtonDown && id <= kWmXButtonDblClk) {
        // The same helper that reads the wheel distance reads the button number here: 2 means kX2,
        // and other values count as kX1.
        e.button = WheelDelta(wparam) == 2 ? MouseButton::kX2 : MouseButton::kX1;
        e.action = id == kWmXButtonDown ? MouseAction::kDown
                   : id == kWmXButtonUp ? MouseAction::kUp
                                        : MouseAction::kDoubleClick;
        return e;
    }
    return std::nullopt;
}

MouseMessage MessageFromMouseInput(const MouseInput& e, QPoint origin) {
    MouseMessage m;
    m.wparam = FlagsFrom(e.buttons, e.modifiers);
    m.lparam = PointLparam(e.pos.x(), e.pos.y());
    switch (e.action) {
        case MouseAction::kMove:
            m.id = kWmMouseMove;
            return m;
        case MouseAction::kLeave:
            m.id = kWmMouseLeave;
            m.lparam = 0;
            return m;
        case MouseAction::kWheel: {
            // Undoes the subtraction in MouseInputFromMessage, since a wheel message is expected
            // to hold screen coordinates.
            const QPoint screen = e.pos + origin;
            m.id = kWmMouseWheel;
            m.wparam = WheelWparam(e.wheelDelta, m.wparam);
            m.lparam = PointLparam(screen.x(), screen.y());
            return m;
        }
        default:
            break;
    }
    // The step is 0 for down, 1 for up and 2 for a double click. Adding it to kWmXButtonDown
    // relies on the three X button ids being consecutive in that order.
    const int step = e.action == MouseAction::kDown ? 0 : e.action == MouseAction::kUp ? 1 : 2;
    if (e.button == MouseButton::kX1 || e.button == MouseButton::kX2) {
        m.id = kWmXButtonDown + step;
        // Packs the button number where MouseInputFromMessage looks for it, together with the
        // flags already in wparam.
        m.wparam = WheelWparam(e.button == MouseButton::kX2 ? 2 : 1, m.wparam);
        return m;
    }
    for (const ButtonMessages& b : kButtonMessages)
        if (b.button == e.button) m.id = step == 0 ? b.down : step == 1 ? b.up : b.dbl;
    return m;
}

std::optional<KeyInput> KeyInputFromMessage(MessageId id, Wparam wparam, Lparam lparam) {
    if (id != kWmKeyDown && id != kWmKeyUp && id != kWmChar) return std::nullopt;
    KeyInput k;
    // Here wparam holds a character and not a virtual key, so only the text is filled in.
    if (id == kWmChar) {
        const char16_t unit = static_cast<char16_t>(wparam & 0xFFFF);
        k.text = QString(QChar(unit)).toStdString();
        return k;
    }
    k.down = id == kWmKeyDown;
    k.key = QtKeyFromVirtualKey(wparam);
    // Bit 30 tells whether the key was already down before the message. It is also set on a normal
    // release, hence the test of k.down.
    k.autoRepeat = k.down && (lparam & (1 << 30)) != 0;
    // Bits 16 to 23 hold the scan code: an lparam of 0x001E0001 gives 0x1E.
    k.nativeCode = static_cast<std::uint32_t>((lparam >> 16) & 0xFF);
    return k;
}

}  // namespace crest::ui
