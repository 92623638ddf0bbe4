#pragma once
// The z-order of this process's skinned windows, for our own hit test
// across windows: topmost windows above the others, the latest raised first,
// and a window's owned windows above it (they come up with it). A window
// owned by a topmost one is in the topmost band too.

#include <QPoint>
#include <cstdint>
#include <vector>

namespace crest::ui {

class SkinnedWindow;

void RegisterWindow(SkinnedWindow* w);
void UnregisterWindow(SkinnedWindow* w);
// Puts `w` on top of its band, with the windows it owns above it; true when
// that changed the order.
bool RaiseWindow(SkinnedWindow* w);
// Top first.
std::vector<SkinnedWindow*> WindowsInZOrder();
// Keeps the topmost band above the rest on the real screen (X11), in its
// order: without a window manager by raising the windows, bottom first;
// under one, the windows of the band are shown without it (see
// StackedByLayer) and raised over all it stacks, and it is asked to raise the
// others. A modal dialog and an open pop-up stay above the band.
// Called when a window is shown, hidden or raised, or changes band.
void RestackTopmostBand();
// True when `w` is to be shown out of the window manager's hands
// (override-redirect), stacked by the layer alone: a window of the topmost
// band while a window manager runs on the X screen.
bool StackedByLayer(const SkinnedWindow& w);
// The same once this turn of the GUI loop is done (all that it mapped is
// mapped); many calls in one turn restack once.
void ScheduleTopmostRestack();
// The top shown window that takes a click at the screen point.
SkinnedWindow* WindowAtScreenPoint(QPoint screenPt);
// The live window of this handle, or nullptr.
SkinnedWindow* WindowFromHandle(std::uintptr_t hwnd);

// The window that holds the mouse capture (SkinnedWindow::SetCapture), or
// nullptr. GUI thread only.
SkinnedWindow* CapturingWindow();
// Makes `w` the capturing window; returns the one that had it.
SkinnedWindow* TakeCapture(SkinnedWindow* w);
// Forgets the capture when `w` holds it; true when it did.
bool DropCapture(SkinnedWindow* w);

}  // namespace crest::ui
