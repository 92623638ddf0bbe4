/*
 * Closes a prompt box, with logic_ choosing both the result and a mask window that may have to go
 * with it.
 */
#include "deskpanel/board/prompt_wnd.h"

#include "deskpanel/board/module_windows.h"
#include "platform/win/messaging.h"
#include "skin/deskpanel/prompt.h"

namespace deskpanel {

namespace skin = crest::skin::deskpanel;

const crest::ui::BindingTable& PromptWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<PromptWnd>("PromptWnd", {"prompt.xml"})
            .Folder(kSkinSubfolder)
            .OnClick(skin::prompt::close, &PromptWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(PromptWnd);

void PromptWnd::OnClose() {
    // A closeMask of 0 means no mask to close; otherwise its close message is posted before this
    // window ends.
    const BoxEnd end = logic_.OnDismiss();
    if (end.closeMask != 0) crest::win::PostMessage(end.closeMask, crest::win::kWmClose);
    Close(end.result);
}

}  // namespace deskpanel
