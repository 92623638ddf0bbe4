#pragma once
// Modal loops that return a result.

#include "platform/win/types.h"

namespace crest::win {

// Shows the window, disables its owner (in this or another process), and runs a loop on the calling
// thread (a nested Qt event loop on a thread that has one, else the thread's queue loop) until
// EndModal or the window's destruction; then enables the owner again. Loops nest: an inner loop
// returns first, and an outer one ended meanwhile returns as soon as the inner one has. Returns the
// EndModal result (0 when the window was destroyed without one), or -1 when the window is not a
// window of the calling thread.
int RunModal(Hwnd hwnd);

// Ends the modal loop of a window of this process with `result`, from any
// thread. False when the window is no window of this process or runs no
// modal loop (for another thread's window: when the request cannot be queued).
bool EndModal(Hwnd hwnd, int result);

// True while a modal loop runs for the window (windows of this process).
bool IsModal(Hwnd hwnd);

}  // namespace crest::win
