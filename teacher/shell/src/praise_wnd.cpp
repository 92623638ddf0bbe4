/*
 * Shows a praise text at the top centre of the screen and closes itself when a timer runs out.
 * ShowPraise creates the window on the heap; from then on the window owns itself and is deleted in
 * OnFinalMessage.
 */
#include "shell/praise_wnd.h"

#include <memory>

#include "platform/ui/control.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace lectern {

namespace win = crest::win;

void CPraiseWnd::InitWindow() {
    if (crest::ui::Control* text = FindControl("MessageText")) text->SetText(text_);
    win::SetTimer(GetHWND(), kPraiseTimerId, kPraiseShowTime);
}

void CPraiseWnd::OnTimer(win::TimerId id) {
    if (id != kPraiseTimerId) return;
    // Stopped first, so that the timer cannot fire again while the window closes.
    win::KillTimer(GetHWND(), kPraiseTimerId);
    Close(1);
}

void CPraiseWnd::OnFinalMessage(win::Hwnd hwnd) {
    SkinnedWindow::OnFinalMessage(hwnd);
    // Comes last, since no member may be touched after it.
    if (owns_self_) delete this;
}

win::Hwnd CPraiseWnd::ShowPraise(win::Hwnd owner, const std::string& text) {
    auto praise = std::make_unique<CPraiseWnd>(text);
    const win::Size screen = win::ScreenSize();
    crest::ui::WindowOptions place;
    place.rect = {screen.width / 2 - kPraiseWidth / 2, 0, kPraiseWidth, kPraiseHeight};
    place.topmost = true;
    const win::Hwnd hwnd = praise->Create(owner, "PraiseWnd", place);
    if (hwnd == 0) return 0;
    // Set only once creation succeeded; until then the unique_ptr is the sole owner and frees a
    // window that failed.
    praise->owns_self_ = true;
    praise.release()->ShowWindow(true);
    return hwnd;
}

}  // namespace lectern
