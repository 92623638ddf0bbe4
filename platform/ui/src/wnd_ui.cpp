/*
 * Makes a native window follow a control's rectangle and visibility, once Attach has accepted a
 * live handle.
 */
#include "platform/ui/wnd_ui.h"

#include "platform/ui/gui_thread.h"
#include "platform/win/window.h"

namespace crest::ui {

bool CWndUI::Attach(win::Hwnd hwnd) {
    CheckGuiThread("CWndUI::Attach");
    if (hwnd == 0 || !win::IsWindow(hwnd)) return false;
    hwnd_ = hwnd;
    if (!rect_.isEmpty())
        win::MoveWindow(hwnd_, {rect_.x(), rect_.y(), rect_.width(), rect_.height()});
    win::ShowWindow(hwnd_, IsShown());
    return true;
}

void CWndUI::SetPos(const QRect& rect) {
    Control::SetPos(rect);
    if (hwnd_ == 0) return;
    win::MoveWindow(hwnd_, {rect.x(), rect.y(), rect.width(), rect.height()});
    // A kBooth window is shown on every move, whatever IsShown says.
    if (kind_ == Kind::kBooth) win::ShowWindow(hwnd_, true);
}

void CWndUI::SetVisible(bool visible) {
    // Lets OnShownChanged tell this control's own SetVisible from other changes, which a kBooth
    // window still follows.
    ownChange_ = true;
    Control::SetVisible(visible);
    ownChange_ = false;
}

void CWndUI::OnShownChanged() {
    if (hwnd_ == 0 || (kind_ == Kind::kBooth && ownChange_)) return;
    win::ShowWindow(hwnd_, IsShown());
}

}  // namespace crest::ui
