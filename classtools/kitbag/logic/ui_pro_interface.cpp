#include "kitbag/ui_pro_interface.h"

#include <new>

#include "common/records/msg_send_data.h"
#include "common/records/tool_messages.h"
#include "kitbag/operation_log.h"
#include "kitbag/question_context.h"
#include "platform/win/messaging.h"

namespace kitbag {

void CUIProInterface::PostThreadMsg(std::string command, std::string target) {
    if (command.empty()) return;
    std::unique_ptr<crest::win::Payload> record;
    try {
        record = crest::win::MakePayload<crest::MsgSendData>(crest::MsgSendData{command, target});
    } catch (const std::bad_alloc&) {
        WriteOperationLog("CUIProInterface::PostThreadMsg 内存分配失败！");
        return;
    }
    // On success the message thread owns the record; a failed post hands it
    // back, and it is freed with the result.
    const crest::win::PostResult posted = crest::win::PostThreadMessage(
        TheQuestionContext().HostThreadId, crest::WM_MSG_SEND, 0, 0, std::move(record));
    const char* outcome = posted ? "成功" : "失败";
    if (target.empty()) {
        WriteOperationLog("发送消息[%s]：%s", outcome, command.c_str());
    } else {
        WriteOperationLog("发送消息[%s][%s]：%s", outcome, target.c_str(), command.c_str());
    }
}

}  // namespace kitbag
