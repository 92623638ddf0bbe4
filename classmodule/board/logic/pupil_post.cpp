/*
 * Posts a command with its target to a thread, and makes a text fit to be one field between '|'
 * separators.
 */
#include "deskpanel/board/pupil_post.h"

#include <utility>

#include "common/records/msg_send_data.h"
#include "common/records/tool_messages.h"
#include "platform/win/messaging.h"

namespace deskpanel {

// True says only that the post was accepted, not that the thread has handled it.
bool PostToPupils(crest::win::ThreadId thread, std::string command, std::string target) {
    return crest::win::PostThreadMessage(
               thread, crest::WM_MSG_SEND, 0, 0,
               crest::win::MakePayload<crest::MsgSendData>(
                   crest::MsgSendData{std::move(command), std::move(target)}))
        .ok;
}

std::string OneField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Going byte by byte is sound in UTF-8, where '|' never occurs inside a longer character.
        if (c == '|')
            out += "\xEF\xBD\x9C";  // U+FF5C FULLWIDTH VERTICAL LINE
        else
            out += c;
    }
    return out;
}

}  // namespace deskpanel
