#pragma once
// ShowPromptWindow: how the suite tells the user about a failure or asks a
// question.

#include <string>

#include "common/dialogs/generic_prompt_wnd.h"
#include "platform/win/types.h"

namespace crest::dialogs {

// Shows the modal prompt owned by `parent` (0 for none) on the calling thread,
// which must be the GUI thread, topmost and placed by PlacePrompt. Returns
// true only when the user pressed the confirm button; false for the other
// buttons and when the prompt could not be made (no application, no skin).
// Plain notices pass "知道了" on both buttons with style 3; questions pass a
// pair such as "确定操作" and "再想想".
bool ShowPromptWindow(win::Hwnd parent, const std::string& message, int icon_type,
                      const std::string& confirm_text, const std::string& cancel_text,
                      int button_style, const PromptOptions& options = {});

}  // namespace crest::dialogs
