#pragma once
// The z-order of this process's skinned windows, for our own hit test
// across windows: topmost windows above the others, the latest raised first.

#include <QPoint>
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

}  // namespace crest::ui
