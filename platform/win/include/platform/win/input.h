#pragma once
// Mouse and key messages: their numbers and how their parameters pack.
//
// A window of platform/ui turns these into the same input as the pointer and
// keyboard events of the screen, so a worker (or another program) that posts
//
//   PostMessage(board, kWmLButtonDown, kMkLButton, PointLparam(120, 80));
//
// reaches the very handlers a real press there reaches. Points are window
// (client) coordinates, except for the wheel, whose point is on the screen.

#include <cstdint>

#include "platform/win/types.h"

namespace crest::win {

inline constexpr MessageId kWmKeyDown = 0x0100;  // wparam: virtual key; lparam: repeat, scan code
inline constexpr MessageId kWmKeyUp = 0x0101;
inline constexpr MessageId kWmChar = 0x0102;     // wparam: one UTF-16 code unit
inline constexpr MessageId kWmCommand = 0x0111;  // wparam: command id (menus, tray)
inline constexpr MessageId kWmMouseMove = 0x0200;
inline constexpr MessageId kWmLButtonDown = 0x0201;
inline constexpr MessageId kWmLButtonUp = 0x0202;
inline constexpr MessageId kWmLButtonDblClk = 0x0203;
inline constexpr MessageId kWmRButtonDown = 0x0204;
inline constexpr MessageId kWmRButtonUp = 0x0205;
inline constexpr MessageId kWmRButtonDblClk = 0x0206;
inline constexpr MessageId kWmMButtonDown = 0x0207;
inline constexpr MessageId kWmMButtonUp = 0x0208;
inline constexpr MessageId kWmMButtonDblClk = 0x0209;
inline constexpr MessageId kWmMouseWheel = 0x020A;   // wparam high word: signed delta (120 a notch)
inline constexpr MessageId kWmXButtonDown = 0x020B;  // wparam high word: 1 first, 2 second button
inline constexpr MessageId kWmXButtonUp = 0x020C;
inline constexpr MessageId kWmXButtonDblClk = 0x020D;
inline constexpr MessageId kWmCaptureChanged = 0x0215;  // lparam: the window that takes capture
inline constexpr MessageId kWmMouseLeave = 0x02A3;

// Buttons held and keys down during a mouse message (low word of wparam).
inline constexpr Wparam kMkLButton = 0x0001;
inline constexpr Wparam kMkRButton = 0x0002;
inline constexpr Wparam kMkShift = 0x0004;
inline constexpr Wparam kMkControl = 0x0008;
inline constexpr Wparam kMkMButton = 0x0010;
inline constexpr Wparam kMkXButton1 = 0x0020;
inline constexpr Wparam kMkXButton2 = 0x0040;
// Alt has no flag of its own in the system's messages; the layer uses this one.
inline constexpr Wparam kMkAlt = 0x0100;

// A point as the low (x) and high (y) signed 16-bit words of lparam.
constexpr Lparam PointLparam(int x, int y) {
    return static_cast<Lparam>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16) |
                               static_cast<std::uint16_t>(x));
}
constexpr int LparamX(Lparam l) { return static_cast<std::int16_t>(l & 0xFFFF); }
constexpr int LparamY(Lparam l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

// The wheel's wparam: flags in the low word, the signed delta in the high word.
constexpr Wparam WheelWparam(int delta, Wparam flags) {
    return (static_cast<Wparam>(static_cast<std::uint16_t>(delta)) << 16) | (flags & 0xFFFF);
}
constexpr int WheelDelta(Wparam w) { return static_cast<std::int16_t>((w >> 16) & 0xFFFF); }

// Virtual key codes of kWmKeyDown / kWmKeyUp. Letters and digits are their
// upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
inline constexpr Wparam kVkBack = 0x08;
inline constexpr Wparam kVkTab = 0x09;
inline constexpr Wparam kVkReturn = 0x0D;
inline constexpr Wparam kVkShift = 0x10;
inline constexpr Wparam kVkControl = 0x11;
inline constexpr Wparam kVkMenu = 0x12;  // Alt
inline constexpr Wparam kVkEscape = 0x1B;
inline constexpr Wparam kVkSpace = 0x20;
inline constexpr Wparam kVkPrior = 0x21;
inline constexpr Wparam kVkNext = 0x22;
inline constexpr Wparam kVkEnd = 0x23;
inline constexpr Wparam kVkHome = 0x24;
inline constexpr Wparam kVkLeft = 0x25;
inline constexpr Wparam kVkUp = 0x26;
inline constexpr Wparam kVkRight = 0x27;
inline constexpr Wparam kVkDown = 0x28;
inline constexpr Wparam kVkInsert = 0x2D;
inline constexpr Wparam kVkDelete = 0x2E;
inline constexpr Wparam kVkF1 = 0x70;  // to kVkF1 + 23 for F24
inline constexpr Wparam kVkLShift = 0xA0;
inline constexpr Wparam kVkRShift = 0xA1;
inline constexpr Wparam kVkLControl = 0xA2;
inline constexpr Wparam kVkRControl = 0xA3;

// True for the mouse messages above (move to X button double click).
constexpr bool IsMouseMessage(MessageId id) { return id >= kWmMouseMove && id <= kWmXButtonDblClk; }

}  // namespace crest::win
