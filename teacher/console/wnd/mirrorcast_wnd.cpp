/*
 * Reports the end of a screen cast to the console from either of its two windows. Both post cast
 * code 3 to the console window; the control window also has the hub send the exit.
 */
#include "console/mirrorcast_wnd.h"

#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "comm/window_posts.h"
#include "console/console_owner.h"
#include "skin/MirrorcastCtrlWnd.h"

namespace lectern {

namespace ctrl_skin = crest::skin::MirrorcastCtrlWnd;
namespace ui = crest::ui;

const ui::BindingTable& CMirrorcastWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CMirrorcastWnd>("MirrorcastWnd", {"MirrorcastWnd.xml"})
            .OnMessage(crest::comm::WM_SCREEN_CAST_MSG, &CMirrorcastWnd::OnReceiverClosed);
    return table;
}
CREST_UI_REGISTER_WINDOW(CMirrorcastWnd);

// The payload is not read: the arrival of this message alone counts as the receiver having closed.
crest::win::Lresult CMirrorcastWnd::OnReceiverClosed(crest::win::Message&) {
    // The payload ("T|Screen|Close") is freed by the layer after this row.
    crest::comm::PostScreenCastCode(console_.ConsoleWindow(), 3);
    return 0;
}

const ui::BindingTable& CMirrorcastCtrlWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CMirrorcastCtrlWnd>("MirrorcastCtrlWnd", {"MirrorcastCtrlWnd.xml"})
            .OnClick(ctrl_skin::CloseBtn, &CMirrorcastCtrlWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CMirrorcastCtrlWnd);

void CMirrorcastCtrlWnd::OnClose() {
    crest::comm::PostScreenCastCode(console_.ConsoleWindow(), 3);
    // The console may have no hub; the posted code then still tells the console window.
    if (crest::comm::CCommunicate* hub = console_.Hub()) hub->SendScreenCastExit();
}

}  // namespace lectern
