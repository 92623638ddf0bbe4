#include "comm/window_posts.h"

#include "comm/msg_send_data.h"
#include "common/titles/window_titles.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::comm {

bool PostToWindowTitled(std::string_view title, MessageNumber id, const PayloadMaker& make) {
    const win::Hwnd hwnd = win::FindWindowByTitle(title);
    if (hwnd == 0) return false;
    // `make` runs only once the window is found, so a missing window leaves no payload behind; an
    // empty `make` posts null.
    return win::PostMessage(hwnd, id, 0, 0, make ? make() : nullptr).ok;
}

bool PostHostCommand(std::string_view main_window_title, std::string command) {
    return PostToWindowTitled(main_window_title, WM_HOST_COMMAND_MSG,
                              [&] { return win::MakePayload<std::string>(std::move(command)); });
}

int PostToolbarRefresh() {
    int reached = 0;
    for (const char* title : {crest::titles::kClassRightBar, crest::titles::kClassMoreFunctions}) {
        if (PostToWindowTitled(title, WM_TOOLBAR_REFRESH_MSG, nullptr)) ++reached;
    }
    return reached;
}

bool PostScreenCastCode(win::Hwnd console, std::int16_t code) {
    return win::PostMessage(console, WM_SCREEN_CAST_MSG, 0, 0,
                            win::MakePayload<ScreenCastCode>(ScreenCastCode{code}))
        .ok;
}

}  // namespace crest::comm
