#pragma once
// The pointer for a window that waits for its picture of the screen below
// (backdrop.h). Such a window is off the screen while the picture is taken;
// one that takes the pointer over the whole screen (a pen canvas) would miss
// a stroke begun at once, which would reach what lies below instead. The top
// such window holds the pointer meanwhile (a pointer grab), so the stroke
// reaches it as it would once shown. A window's capture (SetCapture) goes
// first; the hold comes back when the capture ends.

namespace crest::ui {

class SkinnedWindow;

// Grabs the pointer for the top window that waits so, or lets it go when
// none does. Called as a window's look or capture changes. GUI thread only.
void UpdatePointerHold();
// The window that holds the pointer so, or nullptr.
SkinnedWindow* PointerHolder();
// Grabs the pointer again for the window that holds it (its native window
// was shown anew).
void RenewPointerHold();

}  // namespace crest::ui
