#pragma once
// The question channel: the subject tools' only way to send a command text to
// the students. The text goes to the teacher program's message thread
// (HostThreadId of the question context) as WM_MSG_SEND with a MsgSendData;
// that thread forwards it to the student at the target address, or to every
// student when the target is empty.

#include <string>

namespace kitbag {

class CUIProInterface {
  public:
    // Posts `command` for `target` (empty: all students). An empty command
    // does nothing. The outcome is logged; a record that could not be posted
    // is freed here.
    static void PostThreadMsg(std::string command, std::string target);
};

}  // namespace kitbag
