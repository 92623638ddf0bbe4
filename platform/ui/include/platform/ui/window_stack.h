#pragma once
// The z-order of this process's skinned windows, for our own hit test
// across windows: topmost windows above the others, the latest raised first.

#include <QPoint>
#include <cstdint>
#include <vector>

namespace crest::ui {

class SkinnedWindow;

void RegisterWindow(SkinnedWindow* w);
void UnregisterWindow(SkinnedWindow* w);
void RaiseWindow(SkinnedWindow* w);
// Top first.
std::vector<SkinnedWindow*> WindowsInZOrder();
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
