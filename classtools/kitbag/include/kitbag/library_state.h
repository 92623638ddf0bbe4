#pragma once
// The library's process-wide flags. Read and written on the caller's UI
// thread only.

namespace kitbag {

// Set by the palette when it closes because of a click on the caller's tools
// button; the next KB_OpenKitbag call clears it and opens nothing.
bool ReopenGuard();
void SetReopenGuard(bool set);

// Set once the timer font was seen among the installed families.
bool TimerFontFound();
void SetTimerFontFound(bool found);

}  // namespace kitbag
