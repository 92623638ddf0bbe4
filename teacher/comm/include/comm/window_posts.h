#pragma once
// Posting the private messages of the catalogue to windows found by title.
// The payload is made only once the window was found, so nothing is made
// for a window that does not exist; a post that fails frees it again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "comm/message_ids.h"
#include "platform/win/payload.h"
#include "platform/win/types.h"

namespace crest::comm {

using PayloadMaker = std::function<std::unique_ptr<win::Payload>()>;

// Posts `id` with the payload `make` builds to the top-level window titled
// `title`. False when there is no such window or the post failed.
bool PostToWindowTitled(std::string_view title, MessageNumber id, const PayloadMaker& make);

// WM_TOOL_WND_MSG to a tool window: a text for "AskQuestionWnd" and
// "AnswerWnd", a RollCallLogin for "RollCallWnd", a StudentQuestionItem for
// "StudentQuestionWnd".
template <class T>
bool PostToolWindowMsg(std::string_view title, T value) {
    return PostToWindowTitled(title, WM_TOOL_WND_MSG,
                              [&] { return win::MakePayload<T>(std::move(value)); });
}

// WM_HOST_COMMAND_MSG with a "T|" command text to the main window of the edition.
bool PostHostCommand(std::string_view main_window_title, std::string command);

// WM_TOOLBAR_REFRESH_MSG to "ClassRightMiddleWnd" and "ClassMoreFuncWnd";
// the number of windows reached.
int PostToolbarRefresh();

// WM_SCREEN_CAST_MSG with a heap code (1 prepare, 2 show, 3 hide) to the console.
bool PostScreenCastCode(win::Hwnd console, std::int16_t code);

}  // namespace crest::comm
