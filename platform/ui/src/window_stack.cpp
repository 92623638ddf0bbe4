#include "platform/ui/window_stack.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "platform/ui/skinned_window.h"
#include "x11_window.h"

namespace crest::ui {
namespace {
std::mutex g_mutex;                   // guards g_stack
std::vector<SkinnedWindow*> g_stack;  // bottom first
SkinnedWindow* g_capture = nullptr;   // GUI thread only
// The native window each window of the topmost band was last made transient
// for, and the one Qt had made it transient for, by its own native window
// (GUI thread only). Qt makes a new native window when some flags change, and
// sets the hint anew as it maps one.
struct Anchor {
    WId below = 0;
    WId qts = 0;
};
std::map<WId, Anchor> g_anchors;

// Whatever mapped or unmapped one of our windows (a show, or Qt making its
// native window anew), the band is put back in order; a window that was
// mapped had its transient hint set anew by Qt, and its shapes go on it.
void Mapped(unsigned long window, bool mapped) {
    g_anchors.erase(static_cast<WId>(window));
    ScheduleTopmostRestack();
    if (!mapped) return;
    std::vector<SkinnedWindow*> all;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        all = g_stack;
    }
    for (SkinnedWindow* w : all)
        if (w->Widget() != nullptr && NativeId(w->Widget()) == window) NativeWindowMapped(*w);
}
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
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), w), g_stack.end());
    }
}

bool RaiseWindow(SkinnedWindow* w) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = std::find(g_stack.begin(), g_stack.end(), w);
    if (it == g_stack.end() || std::next(it) == g_stack.end()) return false;
    g_stack.erase(it);
    g_stack.push_back(w);
    return true;
}

void ScheduleTopmostRestack() {
    static bool pending = false;  // GUI thread only
    if (pending || !OnX11() || QCoreApplication::instance() == nullptr) return;
    pending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        pending = false;
        RestackTopmostBand();
    });
}

namespace {

// The program's modal dialog that is none of its skinned windows (a file
// dialog), shown: it stands above them all, the topmost band too, as the
// answer the program waits for (a mask of the band would take its clicks).
// A window manager keeps it above the top window as that one's transient.
QWidget* ModalDialogOver(const std::vector<SkinnedWindow*>& shown) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isWindow() || !dialog->isVisible()) return nullptr;
    for (SkinnedWindow* w : shown)
        if (w->Widget() == dialog) return nullptr;
    if (shown.empty()) return dialog;
    QWidget* top = shown.back()->Widget();
    const WId topId = NativeId(top);
    auto [at, added] = g_anchors.try_emplace(NativeId(dialog), Anchor{});
    if (added) at->second.qts = TransientFor(dialog);
    if (added || at->second.below != topId) {
        SetTransientFor(dialog, top);
        at->second.below = topId;
    }
    return dialog;
}

}  // namespace

void RestackTopmostBand() {
    if (!OnX11()) return;
    WatchMapping(&Mapped);
    // The shown top-level windows, bottom first.
    std::vector<SkinnedWindow*> shown;
    const std::vector<SkinnedWindow*> order = WindowsInZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        QWidget* widget = (*it)->Widget();
        if (widget != nullptr && widget->isWindow() && widget->isVisible()) shown.push_back(*it);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QWidget* widget = shown[i]->Widget();
        if (!shown[i]->IsTopmost()) {
            // Out of the band: no longer held above the window it was over.
            if (auto at = g_anchors.find(NativeId(widget)); at != g_anchors.end()) {
                RestoreTransientFor(widget, at->second.qts);
                g_anchors.erase(at);
            }
            continue;
        }
        // A window manager keeps a transient above its window in any layer:
        // a full-screen window that it stacks above the "above" layer then
        // still has the band over it. Each is kept above the one right below.
        if (i > 0) {
            QWidget* below = shown[i - 1]->Widget();
            const WId belowId = NativeId(below);
            auto [at, added] = g_anchors.try_emplace(NativeId(widget), Anchor{});
            if (added) at->second.qts = TransientFor(widget);
            if (added || at->second.below != belowId) {
                SetTransientFor(widget, below);
                at->second.below = belowId;
            }
        }
    }
    // Without a window manager the stacking is ours alone: the top window
    // goes up and the others in order right below it.
    std::vector<QWidget*> topFirst;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) topFirst.push_back((*it)->Widget());
    if (QWidget* dialog = ModalDialogOver(shown)) topFirst.insert(topFirst.begin(), dialog);
    RestackNative(topFirst);
}

std::vector<SkinnedWindow*> WindowsInZOrder() {
    std::vector<SkinnedWindow*> all;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        all.assign(g_stack.rbegin(), g_stack.rend());
    }
    std::stable_partition(all.begin(), all.end(), [](SkinnedWindow* w) { return w->IsTopmost(); });
    return all;
}

SkinnedWindow* WindowAtScreenPoint(QPoint pt) {
    for (SkinnedWindow* w : WindowsInZOrder()) {
        if (!w->IsVisible()) continue;
        const win::Rect r = w->GetRect();
        const QRect rect(r.x, r.y, r.width, r.height);
        if (!rect.contains(pt)) continue;
        if (w->IsClickThrough(pt - rect.topLeft())) continue;
        return w;
    }
    return nullptr;
}

}  // namespace crest::ui
