#pragma once
// WaitingWnd: the class module's waiting box in front of slow work (class
// and title "WaitingWnd", skin "waiting.xml", the text in "content"), the
// box of common/dialogs. Each job closes its own box, also when two stand at
// once; a failure notice its work shows is owned by that box (fail_wnd.h).

#include <functional>
#include <string>

#include "common/dialogs/waiting_window.h"
#include "platform/win/types.h"

namespace deskpanel {

// The text every caller in the library shows.
inline constexpr const char* kLoadingText = "正在加载资料，请稍候...";

crest::dialogs::WaitingOptions WaitingWndOptions();

// Runs `work` on a worker thread while the calling (GUI) thread sits in the
// box's modal loop, owned by `parent` and centred on it; returns when the
// work has ended and the box has gone. The work reaches windows by posts only.
void RunBehindWaitingWnd(crest::win::Hwnd parent, const std::function<void()>& work,
                         const std::string& text = kLoadingText);

// Opens the box and hands back the ticket that closes it.
[[nodiscard]] crest::dialogs::WaitingTicket ShowWaitingWnd(crest::win::Hwnd parent,
                                                           const std::string& text = kLoadingText);

}  // namespace deskpanel
