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
namespace skin = crest::skin::TimerWnd;

namespace {

std::string NameOf(TimerControl control) {
    switch (control) {
        case TimerControl::kFrame:
            return skin::mainfram.name;
        case TimerControl::kPanel:
            return skin::tab_main.name;
        case TimerControl::kPageSwitch:
            return skin::tab_switch.name;
        case TimerControl::kHeader:
            return skin::tab_header.name;
        case TimerControl::kStopwatchPage:
            return skin::tab_timer1.name;
        case TimerControl::kCountdownPage:
            return skin::tab_timer2.name;
        case TimerControl::kTopBar:
            return skin::container_top.name;
        case TimerControl::kButtonBar:
            return skin::container_btn.name;
        case TimerControl::kStartBar:
            return skin::container_start.name;
        case TimerControl::kStopBar:
            return skin::container_stop.name;
        case TimerControl::kPresetBar:
            return skin::container_set.name;
        case TimerControl::kStart:
            return skin::btn_start.name;
        case TimerControl::kReset:
            return skin::btn_reset.name;
        case TimerControl::kClose:
            return skin::btn_close.name;
        case TimerControl::kFullScreen:
            return skin::btn_fullscreen.name;
        case TimerControl::kPreset30Seconds:
            return skin::btn_sec_30.name;
        case TimerControl::kPreset1Minute:
            return skin::btn_min_1.name;
        case TimerControl::kPreset5Minutes:
            return skin::btn_min_5.name;
        case TimerControl::kStopwatchMinutes:
            return skin::label_timer1_min.name;
        case TimerControl::kStopwatchSeconds:
            return skin::label_timer1_sec.name;
        case TimerControl::kDigit1:
            return skin::label_timer2_min1.name;
        case TimerControl::kDigit2:
            return skin::label_timer2_min2.name;
        case TimerControl::kDigit3:
            return skin::label_timer2_sec1.name;
        case TimerControl::kDigit4:
            return skin::label_timer2_sec2.name;
        case TimerControl::kDigitColon:
            return skin::label_timer2_center.name;
        case TimerControl::kDigitUp1:
            return skin::btn_timer2_add1.name;
        case TimerControl::kDigitUp2:
            return skin::btn_timer2_add2.name;
        case TimerControl::kDigitUp3:
            return skin::btn_timer2_add3.name;
        case TimerControl::kDigitUp4:
            return skin::btn_timer2_add4.name;
        case TimerControl::kDigitDown1:
            return skin::btn_timer2_dec1.name;
        case TimerControl::kDigitDown2:
            return skin::btn_timer2_dec2.name;
        case TimerControl::kDigitDown3:
            return skin::btn_timer2_dec3.name;
        case TimerControl::kDigitDown4:
            return skin::btn_timer2_dec4.name;
        case TimerControl::kFullScreenPanel:
            return skin::wnd_full.name;
        case TimerControl::kFullMinutes:
            return skin::wnd_full_min.name;
        case TimerControl::kFullColon:
            return skin::wnd_full_center.name;
        case TimerControl::kFullSeconds:
            return skin::wnd_full_sec.name;
    }
    return {};
}

}  // namespace

std::string CTimerWnd::GetSkinFolder() { return SkinFolder(); }

const crest::ui::BindingTable& CTimerWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CTimerWnd>(kTimerTool, {"TimerWnd.xml"})
            .On(crest::ui::kNotifyWindowInit, "", &CTimerWnd::OnInit)
            .OnSelect(skin::tab_timer1, &CTimerWnd::Selected<TimerControl::kStopwatchPage>)
            .OnSelect(skin::tab_timer2, &CTimerWnd::Selected<TimerControl::kCountdownPage>)
            .OnClick(skin::btn_close, &CTimerWnd::Clicked<TimerControl::kClose>)
            .OnClick(skin::btn_fullscreen, &CTimerWnd::Clicked<TimerControl::kFullScreen>)
            .OnClick(skin::btn_reset, &CTimerWnd::Clicked<TimerControl::kReset>)
            .OnClick(skin::btn_start, &CTimerWnd::Clicked<TimerControl::kStart>)
            .OnClick(skin::btn_sec_30, &CTimerWnd::Clicked<TimerControl::kPreset30Seconds>)
            .OnClick(skin::btn_min_1, &CTimerWnd::Clicked<TimerControl::kPreset1Minute>)
            .OnClick(skin::btn_min_5, &CTimerWnd::Clicked<TimerControl::kPreset5Minutes>)
            .OnClick(skin::btn_timer2_add1, &CTimerWnd::Clicked<TimerControl::kDigitUp1>)
            .OnClick(skin::btn_timer2_add2, &CTimerWnd::Clicked<TimerControl::kDigitUp2>)
            .OnClick(skin::btn_timer2_add3, &CTimerWnd::Clicked<TimerControl::kDigitUp3>)
            .OnClick(skin::btn_timer2_add4, &CTimerWnd::Clicked<TimerControl::kDigitUp4>)
            .OnClick(skin::btn_timer2_dec1, &CTimerWnd::Clicked<TimerControl::kDigitDown1>)
            .OnClick(skin::btn_timer2_dec2, &CTimerWnd::Clicked<TimerControl::kDigitDown2>)
            .OnClick(skin::btn_timer2_dec3, &CTimerWnd::Clicked<TimerControl::kDigitDown3>)
            .OnClick(skin::btn_timer2_dec4, &CTimerWnd::Clicked<TimerControl::kDigitDown4>)
            .OnMessage(win::kWmClose, &CTimerWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CTimerWnd);

win::Lresult CTimerWnd::OnClose(win::Message& m) {
    logic_.OnClose();
    return win::DefWindowProc(m);
}

bool CTimerWnd::OnMouseMove(QPoint pt) {
    logic_.OnMouseMove(pt);
    return false;
}

bool CTimerWnd::OnLButtonUp(QPoint pt) {
    logic_.OnLButtonUp(pt);
    return false;
}

void CTimerWnd::SetText(TimerControl control, const std::string& text) {
    SetControlText(*this, NameOf(control), text);
}
std::string CTimerWnd::GetText(TimerControl control) const {
    return GetControlText(*this, NameOf(control));
}
void CTimerWnd::SetVisible(TimerControl control, bool visible) {
    SetControlVisible(*this, NameOf(control), visible);
}
void CTimerWnd::SetEnabled(TimerControl control, bool enabled) {
    SetControlEnabled(*this, NameOf(control), enabled);
}
void CTimerWnd::SetAttribute(TimerControl control, const std::string& attribute,
                             const std::string& value) {
    SetControlAttribute(*this, NameOf(control), attribute, value);
    Invalidate();
}
void CTimerWnd::SetBkImage(TimerControl control, const std::string& image) {
    SetControlBkImage(*this, NameOf(control), image);
}
bool CTimerWnd::IsSelected(TimerControl option) const {
    return IsOptionSelected(*this, NameOf(option));
}
Rect4 CTimerWnd::GetPos(TimerControl control) const {
    return GetControlPos(*this, NameOf(control));
}
void CTimerWnd::SetFloatPos(TimerControl control, const Rect4& rect) {
    SetControlFloatPos(*this, NameOf(control), rect);
}
void CTimerWnd::SelectPage(TimerControl control, int index) {
    if (auto* tabs = Find<crest::ui::TabLayout>(NameOf(control))) tabs->SelectItem(index);
}
void CTimerWnd::StartTimer(win::TimerId id, std::chrono::milliseconds period) {
    if (GetHWND() != 0) win::SetTimer(GetHWND(), id, period);
}
void CTimerWnd::StopTimer(win::TimerId id) {
    if (GetHWND() != 0) win::KillTimer(GetHWND(), id);
}
win::Size CTimerWnd::Screen() const { return win::ScreenSize(); }

int RunTimerTool(ToolRequest&) {
    const win::Size screen = win::ScreenSize();
    crest::ui::Owned<CTimerWnd> timer;
    crest::ui::WindowOptions options;
    options.rect = {0, 0, screen.width, screen.height};
    options.topmost = true;
    if (timer.Create(0, kTimerTool, options) == 0) return -1;
    timer.ShowWindow(true);
    timer.CenterWindow();
    return timer.ShowModal();
}

KITBAG_REGISTER_TOOL(kTimerTool, RunTimerTool)

}  // namespace kitbag
