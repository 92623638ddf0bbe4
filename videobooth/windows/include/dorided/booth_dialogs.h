#pragma once
// The booth's builds of the suite's small windows and helpers: its prompt,
// tip and waiting box (its pictures, its placement, lines in its log), the
// lookups of its own windows, a few control helpers, its program folder and
// the folder choice of the photo hand-off.

#include <string>
#include <string_view>

#include "common/dialogs/waiting_ticket.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/types.h"

namespace crest::booth {

// The modal prompt on the calling (GUI) thread: topmost, centred by its size
// ((w - 416) / 2, (h - 216) / 2). True when the confirm button was pressed.
// Styles: 1 confirm highlighted, 2 cancel highlighted, 3 one button, 4 one
// highlighted button. Icons 1 hint, 2 question, 3 success, 4 failure, 5
// confirmation.
bool ShowPromptWindow(win::Hwnd parent, const std::string& message, int icon_type,
                      const std::string& confirm_text, const std::string& cancel_text,
                      int button_style);
// The tip that closes itself after `display_ms`; returns at once, from any
// thread.
void ShowTipWindow(win::Hwnd parent, const std::string& message, int icon_type, int display_ms);
// The waiting box; its ticket (and only its ticket) closes it, from any
// thread. From a worker this returns once the box stands, or after a short
// time-out when it cannot be made.
[[nodiscard]] dialogs::WaitingTicket ShowWaitingWindow(win::Hwnd parent,
                                                       const std::string& message);

// Hides the booth's window of that title, if it has one, and asks it to
// close.
void CloseWindowByName(std::string_view title);

// The named control of `window`; nothing when it has none.
void SetControlVisible(ui::SkinnedWindow& window, const std::string& name, bool visible);
void SetControlEnabled(ui::SkinnedWindow& window, const std::string& name, bool enabled);
void SetControlText(ui::SkinnedWindow& window, const std::string& name, const std::string& text);

// The program's folder with a trailing '/'.
std::string GetExeDir();
// The folder the user chose in the dialog "选择保存路径"; empty when cancelled.
std::string ChooseFolder(win::Hwnd owner);

}  // namespace crest::booth
