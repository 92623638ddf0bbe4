/*
 * Shows an icon and a message and closes itself by a one-shot use of a timer. The content and the
 * display time are set on the created window; the window-init notification then starts the timer,
 * whose first tick ends the tip.
 */
#include "common/dialogs/generic_tip_wnd.h"

#include <chrono>

#include "platform/win/timer.h"
#include "skin/GenericTipWnd.h"

namespace crest::dialogs {

namespace skin = crest::skin::GenericTipWnd;

const ui::BindingTable& CGenericTipWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CGenericTipWnd>("GenericTipWnd", {"GenericTipWnd.xml"})
            .Bind(&CGenericTipWnd::icon_, skin::ImageLabel)
            .Bind(&CGenericTipWnd::text_, skin::MessageText)
            .On(ui::kNotifyWindowInit, "", &CGenericTipWnd::OnShown)
            .OnTimer(kCloseTimer, &CGenericTipWnd::OnCloseTimer);
    return table;
}
CREST_UI_REGISTER_WINDOW(CGenericTipWnd);

void CGenericTipWnd::SetTipContent(const std::string& message, int icon_type,
                                   PromptFlavour flavour) {
    // An empty picture name leaves the icon that the skin already shows.
    if (const std::string icon = IconImage(icon_type, flavour); !icon.empty())
        icon_->SetBkImage(icon);
    text_->SetText(message);
}

void CGenericTipWnd::OnShown() {
    // The display time is read here, so a SetDisplayTime after this point does not change the
    // running timer.
    win::SetTimer(GetHWND(), kCloseTimer, std::chrono::milliseconds(display_ms_));
}

void CGenericTipWnd::OnCloseTimer() {
    // Stopped before the close, so the timer cannot tick again for a closing window.
    win::KillTimer(GetHWND(), kCloseTimer);
    Close();
}

}  // namespace crest::dialogs
