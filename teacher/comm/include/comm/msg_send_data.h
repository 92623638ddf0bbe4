#pragma once
// Heap records carried by the private messages (posted as payloads with
// crest::win::MakePayload<T>; the final receiver frees them).

#include <cstdint>
#include <string>

#include "common/records/msg_send_data.h"

namespace crest::comm {

// WM_MSG_SEND: a command text for the students and its target.
using MsgSendData = crest::MsgSendData;

// WM_TOOL_WND_MSG to "StudentQuestionWnd", and the console's question list.
struct StudentQuestionItem {
    std::string sStudentIP;
    std::string sStudentName;
    std::string sStudentID;
    std::string sStudentPhoto;  // local path of the downloaded photo, or empty
    std::string sQuestion;
    std::string sImage1;
    std::string sImage2;
    std::string sTime;  // "%d-%02d-%02d %02d:%02d:%02d"
};

// WM_TOOL_WND_MSG to "RollCallWnd".
struct RollCallLogin {
    std::string address;
    std::string student_id;
    std::string empty;
};

// WM_SCREEN_CAST_MSG to the main window: 1 prepare, 2 show, 3 hide.
struct ScreenCastCode {
    std::int16_t code = 0;
};

}  // namespace crest::comm
