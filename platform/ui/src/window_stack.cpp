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
#include "platform/win/window.h"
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
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), w), g_stack.end());
    }
}

namespace {

// True when `w` is owned by (or a child of) `by`, directly or through others.
bool BelongsTo(const SkinnedWindow* w, win::Hwnd by) {
    if (by == 0) return false;
    win::Hwnd at = w->GetHWND();
    for (int depth = 0; at != 0 && depth < 64; ++depth) {
        const win::Hwnd owner = win::GetOwner(at);
        at = owner != 0 ? owner : win::GetParent(at);
        if (at == by) return true;
    }
    return false;
}

// In the topmost band: topmost itself, or owned by a window that is (as an
// owned window stays above its owner).
bool InBand(const SkinnedWindow* w) {
    if (w->IsTopmost()) return true;
    win::Hwnd at = w->GetHWND();
    for (int depth = 0; at != 0 && depth < 64; ++depth) {
        const win::Hwnd owner = win::GetOwner(at);
        if (owner == 0) return false;
        if (auto info = win::GetWindowInfo(owner); info && info->topmost) return true;
        at = owner;
    }
    return false;
}

// Shown without the window manager (override-redirect): stacked by us alone.
bool Unmanaged(QWidget* widget) {
    return widget->windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

}  // namespace

bool StackedByLayer(const SkinnedWindow& w) {
    return OnX11() && InBand(&w) && WindowManagerRunning();
}

bool RaiseWindow(SkinnedWindow* w) {
    // The window goes up with the windows it owns, which stay above it in
    // their order (the owners are read before the stack's lock is taken).
    std::vector<SkinnedWindow*> all;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        all = g_stack;
    }
    if (std::find(all.begin(), all.end(), w) == all.end()) return false;
    std::vector<SkinnedWindow*> rising{w};
    for (SkinnedWindow* s : all)
        if (s != w && BelongsTo(s, w->GetHWND())) rising.push_back(s);
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_stack.size() >= rising.size() &&
        std::equal(rising.begin(), rising.end(), g_stack.end() - rising.size()))
        return false;
    for (SkinnedWindow* s : rising) {
        auto it = std::find(g_stack.begin(), g_stack.end(), s);
        if (it == g_stack.end()) continue;  // gone meanwhile
        g_stack.erase(it);
        g_stack.push_back(s);
    }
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
// A window manager keeps it above `top`, the top window it stacks, as that
// one's transient.
QWidget* ModalDialogOver(const std::vector<SkinnedWindow*>& shown, QWidget* top) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isWindow() || !dialog->isVisible()) return nullptr;
    for (SkinnedWindow* w : shown)
        if (w->Widget() == dialog) return nullptr;
    if (top == nullptr) return dialog;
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
    // The top-level windows on the screen, bottom first. One that X does not
    // show (the drawing control's text window, of no size) is left out: a
    // window made its transient would be held above nothing on the screen.
    std::vector<SkinnedWindow*> shown;
    const std::vector<SkinnedWindow*> order = WindowsInZOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        QWidget* widget = (*it)->Widget();
        if (widget != nullptr && widget->isWindow() && widget->isVisible() && Viewable(widget))
            shown.push_back(*it);
    }
    // The highest shown window outside the band.
    QWidget* topOut = nullptr;
    for (SkinnedWindow* w : shown)
        if (!InBand(w)) topOut = w->Widget();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QWidget* widget = shown[i]->Widget();
        // A window manager keeps a transient above its window: a window
        // outside the band is kept above its owner, as it stays there. A
        // window of the band that the window manager stacks too (none while
        // one runs, see below; all of them without one, where the hints are
        // read by nobody) is kept above the one right below, or, owned by
        // none of the band, above the highest window outside it.
        QWidget* below = nullptr;
        const win::Hwnd owner = win::GetOwner(shown[i]->GetHWND());
        if (!InBand(shown[i])) {
            for (std::size_t j = 0; owner != 0 && j < i && below == nullptr; ++j)
                if (shown[j]->GetHWND() == owner) below = shown[j]->Widget();
        } else if (!Unmanaged(widget)) {
            const SkinnedWindow* ownedBy = WindowFromHandle(owner);
            if (topOut != nullptr && (ownedBy == nullptr || !InBand(ownedBy)))
                below = topOut;
            else if (i > 0)
                below = shown[i - 1]->Widget();
        }
        const WId id = NativeId(widget);
        if (below == nullptr) {
            // Held above nothing now: the hint Qt had given it goes back.
            if (auto at = g_anchors.find(id); at != g_anchors.end()) {
                RestoreTransientFor(widget, at->second.qts);
                g_anchors.erase(at);
            }
            continue;
        }
        const WId belowId = NativeId(below);
        auto [at, added] = g_anchors.try_emplace(id, Anchor{});
        if (added) at->second.qts = TransientFor(widget);
        if (added || at->second.below != belowId) {
            SetTransientFor(widget, below);
            at->second.below = belowId;
        }
    }
    QWidget* popup = QApplication::activePopupWidget();
    if (popup != nullptr && !popup->isVisible()) popup = nullptr;
    if (!WindowManagerRunning()) {
        // Without a window manager the stacking is ours alone: the top window
        // goes up and the others in order right below it; a modal dialog and
        // an open pop-up of Qt's (a dialog's completion list) above them all.
        std::vector<QWidget*> topFirst;
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            topFirst.push_back((*it)->Widget());
        QWidget* top = shown.empty() ? nullptr : shown.back()->Widget();
        if (QWidget* dialog = ModalDialogOver(shown, top)) topFirst.insert(topFirst.begin(), dialog);
        if (popup != nullptr) topFirst.insert(topFirst.begin(), popup);
        RestackNative(topFirst);
        return;
    }
    // Under a window manager it stacks the windows outside the band, asked
    // bottom first. The band is shown without it and stacked over all it
    // stacks: it would keep a focused full-screen window above the band's
    // layer (openbox does, for a window of the screen's size with no frame,
    // and takes the band's hints for that window only in some turns). A
    // modal dialog stays above the band, and an open pop-up above that.
    std::vector<QWidget*> managed, unmanaged;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        (Unmanaged((*it)->Widget()) ? unmanaged : managed).push_back((*it)->Widget());
    QWidget* dialog = ModalDialogOver(shown, managed.empty() ? nullptr : managed.front());
    if (dialog != nullptr) managed.insert(managed.begin(), dialog);
    RestackNative(managed);
    RestackUnmanaged(unmanaged, dialog);
    if (popup != nullptr) RestackNative({popup});
}

std::vector<SkinnedWindow*> WindowsInZOrder() {
    std::vector<SkinnedWindow*> all;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        all.assign(g_stack.rbegin(), g_stack.rend());
    }
    std::stable_partition(all.begin(), all.end(), [](SkinnedWindow* w) { return InBand(w); });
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
