#pragma once
// Integer types of the window layer and the message numbers it gives meaning to.

#include <cstdint>

namespace crest::win {

// A window handle. 0 is no window. A handle names its process: it is the
// process id shifted left by 24 bits, or'ed with a serial number, so handles
// are unique across the suite's processes and never reused within one.
// Handles need more than 32 bits: parse them with std::stoll / strtoll.
using Hwnd = std::uintptr_t;
using Wparam = std::uintptr_t;
using Lparam = std::intptr_t;
using Lresult = std::intptr_t;
using MessageId = std::uint32_t;
// A thread's message queue. 0 is none; ids are never reused within a process.
using ThreadId = std::uint32_t;
using TimerId = std::uintptr_t;

// Posting to this handle reaches every top-level window of every process of
// the suite run by the same user (integers only, no payload).
inline constexpr Hwnd kHwndBroadcast = 0xFFFF;

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// Message numbers the layer itself sends or interprets.
inline constexpr MessageId kWmNull = 0x0000;
inline constexpr MessageId kWmCreate = 0x0001;      // sent by CreateWindow; -1 refuses creation
inline constexpr MessageId kWmDestroy = 0x0002;     // sent by DestroyWindow before the window goes
inline constexpr MessageId kWmEnable = 0x000A;      // wparam 1 enabled, 0 disabled
inline constexpr MessageId kWmSetText = 0x000C;     // the title changed; read it with GetWindowInfo
inline constexpr MessageId kWmClose = 0x0010;       // DefWindowProc destroys the window
inline constexpr MessageId kWmQuit = 0x0012;        // wparam: the exit code of PostQuitMessage
inline constexpr MessageId kWmShowWindow = 0x0018;  // wparam 1 shown, 0 hidden
inline constexpr MessageId kWmWindowPosChanged = 0x0047;  // rect or topmost changed
inline constexpr MessageId kWmCopyData = 0x004A;
inline constexpr MessageId kWmDisplayChange = 0x007E;  // the screen size changed (see screen.h)
inline constexpr MessageId kWmTimer = 0x0113;          // wparam: the timer id
inline constexpr MessageId kWmUser = 0x0400;
inline constexpr MessageId kWmApp = 0x8000;
// RegisterWindowMessage hands out numbers in [kWmRegisteredFirst, kWmRegisteredLast].
inline constexpr MessageId kWmRegisteredFirst = 0xC000;
inline constexpr MessageId kWmRegisteredLast = 0xFFFF;

}  // namespace crest::win
