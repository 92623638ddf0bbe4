#pragma once
// Per-window timers by id, and callback timers.
//
// A timer fires on the thread of its window (or, for a thread timer, of the
// thread that set it), through that thread's loop. At most one tick of a
// timer waits in the queue at a time, as with the system's timers.

#include <chrono>
#include <functional>

#include "platform/win/types.h"

namespace crest::win {

// Called on the timer's thread for each tick: window (0 for a thread timer),
// timer id, and the clock's time of the tick.
using TimerProc = std::function<void(Hwnd hwnd, TimerId id, std::chrono::milliseconds now)>;

// Starts or restarts a timer. With a window: timer `id` of that window (of
// this process), which gets kWmTimer with wparam = id, or `proc` is called
// instead when given; returns id, or 0 for no window or id 0. Without a
// window (hwnd 0): a thread timer of the calling thread with a new id, which
// calls `proc` (or is queued as a kWmTimer thread message); returns the id.
// Periods below 10 ms count as 10 ms.
TimerId SetTimer(Hwnd hwnd, TimerId id, std::chrono::milliseconds period, TimerProc proc = {});
// Stops a timer; a tick already queued is dropped. False when there is none.
bool KillTimer(Hwnd hwnd, TimerId id);

}  // namespace crest::win
