/*
 * Shows a short text at the top centre of the screen and closes by itself. ShowPraise opens the
 * window with the text, InitWindow displays it and starts the timer, and OnShown ends the showing
 * after kPraiseShowTime.
 */
#include "shell/praise_wnd.h"

#include "platform/ui/bindings.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "skin/PraiseWnd.h"

namespace lectern {

namespace win = crest::win;

const crest::ui::BindingTable& CPraiseWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CPraiseWnd>("PraiseWnd", {"PraiseWnd.xml"})
            .Bind(&CPraiseWnd::message_, crest::skin::PraiseWnd::MessageText)
            .OnTimer(kPraiseTimerId, &CPraiseWnd::OnShown);
    return table;
}
CREST_UI_REGISTER_WINDOW(CPraiseWnd);

void CPraiseWnd::InitWindow() {
    message_->SetText(text_);
    win::SetTimer(GetHWND(), kPraiseTimerId, kPraiseShowTime);
}

void CPraiseWnd::OnShown() {
    // The timer would repeat, so it is stopped before the window closes.
    win::KillTimer(GetHWND(), kPraiseTimerId);
    Close(1);
}

win::Hwnd CPraiseWnd::ShowPraise(win::Hwnd owner, const std::string& text) {
    const win::Size screen = win::ScreenSize();
    crest::ui::CreateSpec spec{.owner = owner, .title = "PraiseWnd"};
    // Centred across the screen: a 1920 wide screen and a width of 600 would give a left edge of
    // 960 - 300 = 660.
    spec.options.rect = {screen.width / 2 - kPraiseWidth / 2, 0, kPraiseWidth, kPraiseHeight};
    spec.options.topmost = true;
    spec.options.visible = true;
    return crest::ui::Open<CPraiseWnd>(spec, text);
}

}  // namespace lectern
