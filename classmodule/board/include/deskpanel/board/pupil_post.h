#pragma once
// Texts for the pupils go through the host's message thread: WM_MSG_SEND
// with a MsgSendData, posted to the thread whose id the window was given.

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace deskpanel {

// Posts `command` for one pupil (`target` its address) or, with an empty
// target, for all of them. False when the post failed; the record is then
// freed here.
bool PostToPupils(crest::win::ThreadId thread, std::string command, std::string target = {});

// A text that travels as one '|'-separated field: every '|' inside it is
// sent as '｜' (U+FF5C), which the pupils and the host do not split at.
std::string OneField(std::string_view text);

}  // namespace deskpanel
