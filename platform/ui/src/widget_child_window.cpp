/*
 * Pairs a child window of the win layer with a QWidget that mirrors it. The window leads: Place
 * copies its rectangle, enabled state and visibility to the widget whenever a message reports a
 * change. Teardown also starts from the window, with Destroy leading to OnFinalMessage, which lets
 * go of both.
 */
#include "platform/ui/widget_child_window.h"

#include <QWidget>

#include "platform/ui/gui_thread.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace crest::ui {

WidgetChildWindow::~WidgetChildWindow() { Destroy(); }

win::Hwnd WidgetChildWindow::Create(SkinnedWindow& parent, const std::string& className,
                                    const std::string& title) {
    CheckGuiThread("WidgetChildWindow::Create");
    // A repeated call returns the existing window and ignores its arguments.
    if (hwnd_ != 0) return hwnd_;
    if (parent.GetHWND() == 0 || parent.HostWidget() == nullptr) return 0;
    win::WindowSpec spec;
    spec.class_name = className;
    spec.title = title;
    spec.parent = parent.GetHWND();
    spec.visible = true;
    const win::Hwnd h = win::CreateWindow(spec, this);
    if (h == 0) return 0;
    hwnd_ = h;
    widget_ = MakeWidget(parent.HostWidget());
    // Messages handled inside CreateWindow found no widget to update, so the first placement is
    // done here.
    Place();
    return hwnd_;
}

void WidgetChildWindow::Destroy() {
    if (hwnd_ != 0) win::DestroyWindow(hwnd_);
}

void WidgetChildWindow::Place() {
    if (!widget_ || hwnd_ == 0) return;
    const auto info = win::GetWindowInfo(hwnd_);
    if (!info) return;
    widget_->setGeometry(info->rect.x, info->rect.y, info->rect.width, info->rect.height);
    widget_->setEnabled(info->enabled);
    widget_->setVisible(info->visible);
}

win::Lresult WidgetChildWindow::Handle(win::Message& m) {
    switch (m.id) {
        case win::kWmWindowPosChanged:
        case win::kWmShowWindow:
        case win::kWmEnable:
            Place();
            return 0;
        default:
            return win::DefWindowProc(m);
    }
}

void WidgetChildWindow::OnFinalMessage(win::Hwnd) {
    hwnd_ = 0;
    if (widget_) {
        widget_->hide();
        // Deferred because the widget may still be handling the event that led here.
        widget_->deleteLater();
    }
    widget_ = nullptr;
}

}  // namespace crest::ui
