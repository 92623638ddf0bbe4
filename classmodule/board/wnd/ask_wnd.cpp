#include "deskpanel/board/ask_wnd.h"

#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "skin/deskpanel/ask.h"

namespace deskpanel {

namespace skin = crest::skin::deskpanel;

const crest::ui::BindingTable& AskWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<AskWnd>("AskWnd", {"ask.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&AskWnd::content_, skin::ask::content)
            .OnClick(skin::ask::comfirm, &AskWnd::OnConfirm)
            .OnClick(skin::ask::close, &AskWnd::OnDismiss);
    return table;
}
CREST_UI_REGISTER_WINDOW(AskWnd);

void AskWnd::InitWindow() { content_->SetText(question_); }

void AskWnd::End(const BoxEnd& end) {
    if (end.closeMask != 0) crest::win::PostMessage(end.closeMask, crest::win::kWmClose);
    if (end.notify != 0) crest::win::PostMessage(end.notify, UM_WND_COMMAND, 0, 0);
    Close(end.result);
}

int AskQuestion(crest::win::Hwnd owner, const std::string& question, crest::win::Hwnd mask,
                crest::win::Hwnd confirmTarget) {
    crest::ui::Owned<AskWnd> box(question, mask, confirmTarget);
    if (box.Create(owner, "AskWnd") == 0) return kBoxDismissed;
    box.CenterWindow();
    return box.ShowModal() == kBoxConfirmed ? kBoxConfirmed : kBoxDismissed;
}

}  // namespace deskpanel
