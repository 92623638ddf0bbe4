#pragma once
// The record a tool window posts with WM_MSG_SEND to the teacher program's
// message thread: a command text for the students and its target. The sender
// makes it; after a successful post the receiver frees it, after a failed
// post the sender does.

#include <string>

namespace crest {

struct MsgSendData {
    std::string command;         // "T|" + word + '|'-separated arguments
    std::string target_address;  // a student's registered address; empty for all
};

}  // namespace crest
