#include "deskpanel/board/pen_windows.h"

#include "common/titles/window_titles.h"
#include "deskpanel/board/clear_wnd.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_set_wnd.h"
#include "deskpanel/board/pen_wnd.h"
#include "platform/ui/window_stack.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace win = crest::win;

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

void ShowTitled(std::string_view title, bool show) {
    if (const win::Hwnd hwnd = FindModuleWindow(title)) win::ShowWindow(hwnd, show);
}

void RaiseTitled(std::string_view title) {
    if (const win::Hwnd hwnd = FindModuleWindow(title)) win::SetTopmost(hwnd, true);
}

ui::WindowOptions PenWindowOptions(win::Rect rect, bool topmost) {
    ui::WindowOptions o;
    o.rect = rect;
    o.visible = true;
    o.topmost = topmost;
    o.layered = true;
    o.tool = true;
    return o;
}

ui::CreateSpec PenWindowSpec(win::Hwnd owner, const char* title, win::Rect rect, bool topmost) {
    return {owner, title, PenWindowOptions(rect, topmost)};
}

namespace {

PointXY ScreenCornerOf(const ui::SkinnedWindow& window, const ui::Control& control) {
    const win::Rect r = window.GetRect();
    return {r.x + control.GetPos().x(), r.y + control.GetPos().y()};
}

// Toggles the pop-up titled `title`; false when there is none.
bool ToggleExisting(std::string_view title, const win::Rect& rect, bool placeWhenShown) {
    ui::SkinnedWindow* popup = ModuleSkinnedWindow(title);
    if (popup == nullptr) return false;
    if (popup->IsVisible()) {
        popup->ShowWindow(false);
        return true;
    }
    if (placeWhenShown) win::MoveWindow(popup->GetHWND(), rect);
    popup->ShowWindow(true);
    popup->SetCapture();
    return true;
}

template <class W>
void TogglePopup(ui::SkinnedWindow& bar, const ui::Control& button, PenMode mode,
                 const PopupPlace& place, const char* title) {
    const win::Rect rect = PopupRect(place, ScreenCornerOf(bar, button));
    if (ToggleExisting(title, rect, place.placeWhenShown)) return;
    const char* modeName = mode == PenMode::kEboard    ? "eBoard"
                           : mode == PenMode::kDesktop ? "Desktop"
                                                       : "Normal";
    const win::Hwnd made =
        ui::Open<W>({bar.GetHWND(), title, PenWindowOptions(rect, place.topmost)}, modeName);
    if (auto* w = ui::FromHandle<W>(made)) w->SetCapture();
}

}  // namespace

void TogglePenSetPopup(ui::SkinnedWindow& bar, const ui::Control& button, PenMode mode) {
    TogglePopup<PenSetWnd>(bar, button, mode, PenSetPlace(mode), TitlesOf(mode).penSet);
}

void ToggleClearPopup(ui::SkinnedWindow& bar, const ui::Control& button, PenMode mode) {
    TogglePopup<ClearWnd>(bar, button, mode, ClearPlace(mode), TitlesOf(mode).clear);
}

int ApplyEraserSizeCode(int code, int size, std::string_view canvasTitle) {
    PostToModuleWindow(crest::titles::kEraser, win::kWmClose);
    const int now = EraserSizeFromCode(code, size);
    // The close above is handled first: both go to this thread in this order.
    PostToModuleWindow(canvasTitle, UM_WND_COMMAND, static_cast<win::Wparam>(now), 2);
    if (PenWnd* canvas = CanvasTitled(canvasTitle)) canvas->SetCurrentLineSize(now);
    return now;
}

}  // namespace deskpanel
