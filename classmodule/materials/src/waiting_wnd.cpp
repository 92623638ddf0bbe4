/*
 * Gives the module's two ways of showing a waiting window, one around a piece of work and one
 * handing back a ticket, the same skin, text control and log by building their options in one
 * place.
 */
#include "deskpanel/materials/waiting_wnd.h"

#include "deskpanel/board/module_windows.h"

namespace deskpanel {

// Built afresh on each call, so the skin folder and log are looked up each time.
crest::dialogs::WaitingOptions WaitingWndOptions() {
    crest::dialogs::WaitingOptions options;
    options.class_name = "WaitingWnd";
    options.title = "WaitingWnd";
    options.skin_folder = DeskpanelSkinFolder();
    options.skin_file = "waiting.xml";
    options.text_control = "content";
    options.log = ModuleDialogLog("WaitingWnd::WaitingWnd");
    return options;
}

void RunBehindWaitingWnd(crest::win::Hwnd parent, const std::function<void()>& work,
                         const std::string& text) {
    // The dialog call takes the text before the work, the reverse of this function's own order.
    crest::dialogs::RunWithWaitingWindow(parent, text, work, WaitingWndOptions());
}

crest::dialogs::WaitingTicket ShowWaitingWnd(crest::win::Hwnd parent, const std::string& text) {
    return crest::dialogs::ShowWaitingWindow(parent, text, WaitingWndOptions());
}

}  // namespace deskpanel
