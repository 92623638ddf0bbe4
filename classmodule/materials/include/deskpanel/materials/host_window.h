#pragma once
// The host main window the material windows report to and centre on:
// "Aulora", else "CorvelBrightdesk".

#include <string>

#include "platform/win/types.h"

namespace deskpanel {

// 0 when neither is there.
crest::win::Hwnd HostMainWindow();

// Posts `text` as WM_HOST_COMMAND_MSG (wParam 0) to the host main window;
// false (the text dropped) when there is none.
bool PostToHostMainWindow(std::string text);

}  // namespace deskpanel
