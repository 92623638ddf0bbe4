#include "platform/ui/wnd_ui.h"

#include "platform/ui/gui_thread.h"
#include "platform/win/window.h"

namespace crest::ui {

bool CWndUI::Attach(win::Hwnd hwnd) {
    CheckGuiThread("CWndUI::Attach");
    if (hwnd == 0 || !win::IsWindow(hwnd)) return false;
    AttachWindow(hwnd);
    return true;
}

void CWndUI::SetPos(const QRect& rect) {
    WndHost::SetPos(rect);
    if (kind_ == Kind::kBooth && GetWindow() != 0) win::ShowWindow(GetWindow(), true);
}

void CWndUI::OnShownChanged() {
    if (GetWindow() != 0) win::ShowWindow(GetWindow(), IsShown());
}

}  // namespace crest::ui
