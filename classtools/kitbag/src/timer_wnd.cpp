#include "kitbag/timer_wnd.h"

#include "kitbag/control_helpers.h"
#include "kitbag/skin_setup.h"
#include "platform/ui/container.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "skin/TimerWnd.h"

namespace kitbag {

namespace win = crest::win;
namespace ui = crest::ui;
namespace skin = crest::skin::TimerWnd;

std::string CTimerWnd::GetSkinFolder() { return SkinFolder(); }

const ui::BindingTable& CTimerWnd::Table() {
    static const ui::BindingTable table = [] {
        ui::Bindings<CTimerWnd> rows(kTimerTool, {"TimerWnd.xml"});
        rows.On(ui::kNotifyWindowInit, "", &CTimerWnd::OnInit)
            .OnMessage(win::kWmClose, &CTimerWnd::OnClose);
        // The logic knows each control by its name in the skin.
        for (const ui::ControlName<ui::Option> tab : {skin::tab_timer1, skin::tab_timer2})
            rows.OnSelect(tab, [tab](CTimerWnd& w) { w.logic_.OnSelectChanged(tab.name); });
        for (const ui::ControlName<ui::Button> button :
             {skin::btn_close, skin::btn_timer2_add1, skin::btn_timer2_add2, skin::btn_timer2_add3,
              skin::btn_timer2_add4, skin::btn_timer2_dec1, skin::btn_timer2_dec2,
              skin::btn_timer2_dec3, skin::btn_timer2_dec4, skin::btn_sec_30, skin::btn_min_1,
              skin::btn_min_5, skin::btn_start, skin::btn_reset, skin::btn_fullscreen})
            rows.OnClick(button, [button](CTimerWnd& w) { w.logic_.OnClick(button.name); });
        return ui::BindingTable(rows);
    }();
    return table;
}
CREST_UI_REGISTER_WINDOW(CTimerWnd);

// The logic is told first, while the window still exists; the default handling then carries out
// the close.
win::Lresult CTimerWnd::OnClose(win::Message& m) {
    logic_.OnClose();
    return win::DefWindowProc(m);
}

// The logic only observes the move: false is returned whatever it did, so the event is not claimed
// as handled. OnLButtonUp works the same way.
bool CTimerWnd::OnMouseMove(QPoint pt) {
    logic_.OnMouseMove(pt);
    return false;
}

bool CTimerWnd::OnLButtonUp(QPoint pt) {
    logic_.OnLButtonUp(pt);
    return false;
}

void CTimerWnd::SetText(const std::string& control, const std::string& text) {
    SetControlText(*this, control, text);
}
std::string CTimerWnd::GetText(const std::string& control) const {
    return GetControlText(*this, control);
}
void CTimerWnd::SetVisible(const std::string& control, bool visible) {
    SetControlVisible(*this, control, visible);
}
void CTimerWnd::SetEnabled(const std::string& control, bool enabled) {
    SetControlEnabled(*this, control, enabled);
}
void CTimerWnd::SetAttribute(const std::string& control, const std::string& attribute,
                             const std::string& value) {
    SetControlAttribute(*this, control, attribute, value);
    // The whole window is repainted after an attribute change; the other setters here request no
    // repaint of their own.
    Invalidate();
}
void CTimerWnd::SetBkImage(const std::string& control, const std::string& image) {
    SetControlBkImage(*this, control, image);
}
bool CTimerWnd::IsSelected(const std::string& option) const {
    return IsOptionSelected(*this, option);
}
Rect4 CTimerWnd::GetPos(const std::string& control) const { return GetControlPos(*this, control); }
void CTimerWnd::SetFloatPos(const std::string& control, const Rect4& rect) {
    SetControlFloatPos(*this, control, rect);
}
// Nothing happens if the name does not lead to a TabLayout.
void CTimerWnd::SelectPage(const std::string& control, int index) {
    if (auto* tabs = Find<crest::ui::TabLayout>(control)) tabs->SelectItem(index);
}
// Timers hang on the window handle, so starting or stopping one does nothing while there is no
// window.
void CTimerWnd::StartTimer(win::TimerId id, std::chrono::milliseconds period) {
    if (GetHWND() != 0) win::SetTimer(GetHWND(), id, period);
}
void CTimerWnd::StopTimer(win::TimerId id) {
    if (GetHWND() != 0) win::KillTimer(GetHWND(), id);
}
win::Size CTimerWnd::Screen() const { return win::ScreenSize(); }

// The request is ignored, so this tool leaves the caller's text as it was. The result is -1 if the
// window cannot be created, otherwise what the modal loop returns.
int RunTimerTool(ToolRequest&) {
    const win::Size screen = win::ScreenSize();
    // The window object lives in this function, which stays in ShowModal for as long as the timer
    // is open.
    crest::ui::Owned<CTimerWnd> timer;
    crest::ui::WindowOptions options;
    options.rect = {0, 0, screen.width, screen.height};
    options.topmost = true;
    if (timer.Create(0, kTimerTool, options) == 0) return -1;
    timer.ShowWindow(true);
    timer.CenterWindow();
    return timer.ShowModal();
}

// Without this registration FindTool would return an empty runner, and the palette would log the
// timer as not available.
KITBAG_REGISTER_TOOL(kTimerTool, RunTimerTool)

}  // namespace kitbag
