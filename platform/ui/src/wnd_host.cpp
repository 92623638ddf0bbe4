/*
 * Embeds a Qt widget, a native window or both in a control. Each setter stores its change and then
 * calls Sync, which applies parent, geometry and visibility afresh, so attaching and hosting can
 * happen in either order.
 */
#include <QWidget>

#include "platform/ui/controls.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/window.h"

namespace crest::ui {

WndHost::~WndHost() {
    // A hosted widget belongs to the window's widget (Qt parent) and goes with it.
}

void WndHost::AttachWidget(QWidget* widget) {
    CheckGuiThread("WndHost::AttachWidget");
    widget_ = widget;
    Sync();
}

void WndHost::AttachWindow(std::uintptr_t hwnd) {
    CheckGuiThread("WndHost::AttachWindow");
    hwnd_ = hwnd;
    Sync();
}

void WndHost::SetPos(const QRect& rect) {
    Control::SetPos(rect);
    Sync();
}

void WndHost::SetVisible(bool visible) {
    Control::SetVisible(visible);
    Sync();
}

void WndHost::SetHost(ControlHost* host, Container* parent) {
    Control::SetHost(host, parent);
    Sync();
}

void WndHost::Sync() {
    // Reparenting comes first because setParent hides the widget; the setVisible below restores
    // it.
    if (widget_ && host_ && host_->HostWidget() && widget_->parentWidget() != host_->HostWidget())
        widget_->setParent(host_->HostWidget());
    if (widget_) {
        widget_->setGeometry(rect_);
        // Without a parent the widget would appear as a top-level window of its own.
        widget_->setVisible(IsShown() && !rect_.isEmpty() && widget_->parentWidget() != nullptr);
    }
    if (hwnd_ != 0 && win::IsWindow(hwnd_)) {
        // If the host is no SkinnedWindow, the parent stays as it is.
        auto* window = dynamic_cast<SkinnedWindow*>(host_);
        if (window && window->GetHWND() != 0 && win::GetParent(hwnd_) != window->GetHWND())
            win::SetParent(hwnd_, window->GetHWND());
        const QPoint o = rect_.topLeft();
        win::MoveWindow(hwnd_, win::Rect{o.x(), o.y(), rect_.width(), rect_.height()});
        win::ShowWindow(hwnd_, IsShown());
    }
}

}  // namespace crest::ui
