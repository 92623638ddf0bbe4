/*
 * Keeps the list of registered windows, bottom first, and a pointer to the window that holds the
 * capture. Raising moves a window to the end of the list, and hit testing walks a copy from the
 * top down. The mutex covers the list but not the capture, and neither owns its windows.
 */
#include "platform/ui/window_stack.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/ui/skinned_window.h"

namespace crest::ui {
namespace {
std::mutex g_mutex;                   // guards g_stack
std::vector<SkinnedWindow*> g_stack;  // bottom first
SkinnedWindow* g_capture = nullptr;   // GUI thread only
}  // namespace

SkinnedWindow* WindowFromHandle(std::uintptr_t hwnd) {
    if (hwnd == 0) return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (SkinnedWindow* w : g_stack)
        if (w->GetHWND() == hwnd) return w;
    return nullptr;
}

SkinnedWindow* CapturingWindow() { return g_capture; }

SkinnedWindow* TakeCapture(SkinnedWindow* w) { return std::exchange(g_capture, w); }

// Succeeds only for the current holder; the null check stops a null argument from matching an
// empty capture.
bool DropCapture(SkinnedWindow* w) {
    if (g_capture != w || w == nullptr) return false;
    g_capture = nullptr;
    return true;
}

void RegisterWindow(SkinnedWindow* w) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_stack.push_back(w);
}

void UnregisterWindow(SkinnedWindow* w) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), w), g_stack.end());
}

void RaiseWindow(SkinnedWindow* w) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = std::find(g_stack.begin(), g_stack.end(), w);
    // An unregistered window is not added.
    if (it == g_stack.end()) return;
    g_stack.erase(it);
    g_stack.push_back(w);
}

std::vector<SkinnedWindow*> WindowsInZOrder() {
    std::vector<SkinnedWindow*> all;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        all.assign(g_stack.rbegin(), g_stack.rend());
    }
    // Stable, so each group keeps its stacking order: A, B (topmost), C from the bottom up gives
    // B, C, A.
    std::stable_partition(all.begin(), all.end(), [](SkinnedWindow* w) { return w->IsTopmost(); });
    return all;
}

SkinnedWindow* WindowAtScreenPoint(QPoint pt) {
    for (SkinnedWindow* w : WindowsInZOrder()) {
        if (!w->IsVisible()) continue;
        const win::Rect r = w->GetRect();
        const QRect rect(r.x, r.y, r.width, r.height);
        if (!rect.contains(pt)) continue;
        // Window coordinates: a window at (100, 50) hit at (120, 80) tests (20, 30).
        if (w->IsClickThrough(pt - rect.topLeft())) continue;
        return w;
    }
    return nullptr;
}

}  // namespace crest::ui
