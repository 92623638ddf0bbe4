#include "pointer_hold.h"

#include <QPointer>
#include <QWidget>

#include "platform/ui/gui_thread.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"

namespace crest::ui {
namespace {

QPointer<QWidget> g_held;  // the widget whose window holds the pointer
SkinnedWindow* g_holder = nullptr;
bool g_updating = false;

}  // namespace

SkinnedWindow* PointerHolder() { return g_held ? g_holder : nullptr; }

void RenewPointerHold() {
    if (IsGuiThread() && g_held && CapturingWindow() == nullptr) g_held->grabMouse();
}

void UpdatePointerHold() {
    if (!IsGuiThread() || g_updating) return;
    g_updating = true;
    SkinnedWindow* want = nullptr;
    // A capture has the pointer's grab itself: the hold is forgotten, not
    // released, and taken again once the capture ends.
    if (CapturingWindow() != nullptr) {
        g_held = nullptr;
        g_holder = nullptr;
    } else {
        for (SkinnedWindow* w : WindowsInZOrder()) {
            if (w->WaitsForBackdropOverScreen()) {
                want = w;
                break;
            }
        }
        QWidget* widget = want != nullptr ? want->Widget() : nullptr;
        if (widget != g_held) {
            if (g_held && QWidget::mouseGrabber() == g_held) g_held->releaseMouse();
            g_held = widget;
            g_holder = want;
            if (widget != nullptr) widget->grabMouse();
        }
    }
    g_updating = false;
}

}  // namespace crest::ui
