#pragma once
// Heap records carried by the private messages (posted as payloads with
// crest::win::MakePayload<T>; the final receiver frees them).

#include <cstdint>
#include <string>

#include "common/records/msg_send_data.h"
#include "common/records/roll_call_reply.h"
#include "common/records/student_question_item.h"

namespace crest::comm {

// WM_MSG_SEND: a command text for the students and its target.
using MsgSendData = crest::MsgSendData;

// WM_TOOL_WND_MSG to "StudentQuestionWnd", and the console's question list:
// one record with the class module, which takes the list.
using StudentQuestionItem = crest::StudentQuestionItem;

// WM_TOOL_WND_MSG to "RollCallWnd": one record with the class module.
using RollCallLogin = crest::RollCallReply;

// WM_SCREEN_CAST_MSG to the main window: 1 prepare, 2 show, 3 hide.
struct ScreenCastCode {
    std::int16_t code = 0;
};

}  // namespace crest::comm
