#pragma once
// Kitbag's prompt box and waiting box (the shared windows of common/dialogs
// in Kitbag's build: the prompt's message on one line, no log lines).

#include <functional>
#include <string>

#include "common/dialogs/waiting_ticket.h"
#include "platform/win/types.h"

namespace kitbag {

// The modal prompt, topmost and centred, owned by `owner` (0 for none). True
// only when the confirm button was pressed; false for the cancel and close
// buttons and when the prompt cannot be made. Icon types 1 to 5 and button
// styles 1 to 3 as the shared prompt has them.
bool ShowPromptBox(crest::win::Hwnd owner, int icon_type, const std::string& message,
                   const std::string& confirm_text, const std::string& cancel_text,
                   int button_style);

// The waiting box titled "GenericWaitingWnd" with `message`; returns once the
// box exists. The ticket closes it, and so does CloseWaitingBox.
[[nodiscard]] crest::dialogs::WaitingTicket ShowWaitingBox(const std::string& message,
                                                           crest::win::Hwnd owner);
// Hides the first box titled "GenericWaitingWnd" and posts it a close, as a
// worker does when its work is done. False when there is none.
bool CloseWaitingBox();
// Runs `work` on a worker thread behind the box and returns when it ended.
void RunWithWaitingBox(const std::string& message, crest::win::Hwnd owner,
                       const std::function<void()>& work);

}  // namespace kitbag
