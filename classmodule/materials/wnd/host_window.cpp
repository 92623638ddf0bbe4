#include "deskpanel/materials/host_window.h"

#include "common/records/tool_messages.h"
#include "common/titles/window_titles.h"
#include "deskpanel/board/module_windows.h"
#include "platform/win/messaging.h"

namespace deskpanel {

crest::win::Hwnd HostMainWindow() {
    const crest::win::Hwnd host = FindModuleWindow(crest::titles::kBroadcastConsole);
    return host != 0 ? host : FindModuleWindow(crest::titles::kGroupConsole);
}

bool PostToHostMainWindow(std::string text) {
    const crest::win::Hwnd host = HostMainWindow();
    if (host == 0) return false;
    return crest::win::PostMessage(host, crest::WM_HOST_COMMAND_MSG, 0, 0,
                                   crest::win::MakePayload<std::string>(std::move(text)))
        .ok;
}

}  // namespace deskpanel
