#include "deskpanel/board/pen_windows.h"

#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "platform/ui/window_stack.h"
#include "platform/win/window.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace win = crest::win;

// Null when no window has the title, and also when the one found is not a SkinnedWindow.
ui::SkinnedWindow* ModuleSkinnedWindow(std::string_view title) {
    const win::Hwnd hwnd = FindModuleWindow(title);
    return hwnd != 0 ? dynamic_cast<ui::SkinnedWindow*>(ui::WindowFromHandle(hwnd)) : nullptr;
}

PenWnd* CanvasTitled(std::string_view title) {
    return dynamic_cast<PenWnd*>(ModuleSkinnedWindow(title));
}

void SetAlphaOf(std::string_view title, int alpha) {
    if (ui::SkinnedWindow* w = ModuleSkinnedWindow(title)) w->SetLayeredAlpha(alpha);
}

// Works on the bare handle, so unlike SetAlphaOf it does not need the window to be a
// SkinnedWindow.
void ShowTitled(std::string_view title, bool show) {
    if (const win::Hwnd hwnd = FindModuleWindow(title)) win::ShowWindow(hwnd, show);
}

void RaiseTitled(std::string_view title) {
    if (const win::Hwnd hwnd = FindModuleWindow(title)) win::SetTopmost(hwnd, true);
}

ui::WindowOptions PenPopupOptions(win::Rect rect, bool topmost) {
    ui::WindowOptions o;
    o.rect = rect;
    o.visible = true;
    o.topmost = topmost;
    o.layered = true;
    o.tool = true;
    return o;
}

bool TogglePopup(std::string_view title, const win::Rect& rect, bool moveWhenShown) {
    ui::SkinnedWindow* popup = ModuleSkinnedWindow(title);
    if (popup == nullptr) return false;
    if (popup->IsVisible()) {
        popup->ShowWindow(false);
        return true;
    }
    if (moveWhenShown) win::MoveWindow(popup->GetHWND(), rect);
    popup->ShowWindow(true);
    popup->SetCapture();
    return true;
}

// The control's position is relative to its window: a bar at (100, 700) with a button at (40, 5)
// gives (140, 705).
PointXY ScreenCornerOf(const ui::SkinnedWindow& window, const ui::Control& control) {
    const win::Rect r = window.GetRect();
    return {r.x + control.GetPos().x(), r.y + control.GetPos().y()};
}

}  // namespace deskpanel
