#include "comm/message_router.h"

#include <cstdio>

#include "comm/command_text.h"
#include "common/frame/registration.h"

namespace crest::comm {
namespace {

constexpr const char* kHeartBeatReply = "T|PT_HEARTBEAT|HeartBeat";

}  // namespace

void MessageRouter::Route(ConnectionId connection, const std::string& raw, std::size_t frame_size) {
    const std::string handler_text = HandlerText(raw);
    const std::string group_form = GroupForm(raw);
    owner_.NotifyViewdeck(group_form);

    if (raw.find("HeartBeat") == std::string::npos && raw.find("GS_LeavePC") == std::string::npos) {
        char size[48];
        std::snprintf(size, sizeof(size), "  消息字节数：%d", static_cast<int>(frame_size));
        log_.Write("TCP RECV: ", raw + size);
    }

    if (const auto address = frame::ParseRegistration(raw)) {
        if (link_.RegisterClient(connection, std::string(*address)) ==
            RegisterOutcome::kRegistered) {
            link_.Reply(connection, "T|PT_GetStudentInfo");
        }
    }

    const auto word = CommandWord(raw);
    if (!word) return;
    if (!SenderMatches(connection, raw)) return;
    Dispatch(connection, *word, raw, handler_text, group_form);
}

bool MessageRouter::SenderMatches(ConnectionId connection, const std::string& raw) {
    const auto claimed = ClaimedSender(raw);
    if (!claimed) return true;
    const auto peer = link_.PeerAddress(connection);
    if (peer && *peer == *claimed) return true;
    log_.Write("TCP RECV: ",
               "丢弃消息：发送者地址" + *claimed + "与连接地址" + peer.value_or("") + "不符");
    return false;
}

void MessageRouter::SendClassState(ConnectionId connection) {
    ClassStateTexts texts;
    {
        ClassroomState& state = owner_.State();
        std::lock_guard lock(state.class_state_mutex);
        texts = state.class_state;
    }
    for (const std::string& text : texts.NonEmpty()) link_.Reply(connection, text);
}

void MessageRouter::Dispatch(ConnectionId connection, const std::string& word,
                             const std::string& raw, const std::string& handler_text,
                             const std::string& group_form) {
    StudentHandlers& students = *handlers_.students;
    TabletHandlers& tablets = *handlers_.tablets;
    if (word == "PS_StudentInfo") {
        const auto fields = SplitString(raw, '|');
        if (fields.size() < 5) {
            log_.Write("TCP RECV: ", "消息字段不足，已忽略：" + raw);
            return;
        }
        students.OnStudentInfo(fields[2], fields[3], fields[4], handler_text);
        SendClassState(connection);
    } else if (word == "PS_StudentQuestion") {
        students.OnStudentQuestion(handler_text);
    } else if (word == "PS_StudentLogin") {
        link_.Reply(connection, students.OnStudentLogin(handler_text));
    } else if (word == "PS_FileDownload" || word == "PT_FileDownLoadResult") {
        // Nothing to do: the download itself goes over the teacher PC's FTP and HTTP shares.
    } else if (word == "PS_QuestionAnswer") {
        link_.Reply(connection, students.OnQuestionAnswer(group_form, raw));
    } else if (word == "PS_StudentExitClass") {
        students.OnStudentLeave(handler_text, "PS_StudentExitClass");
    } else if (word == "HeartBeat") {
        link_.Reply(connection, kHeartBeatReply);
    } else if (word == "MP_GET_PCINFO") {
        link_.Reply(connection, tablets.OnTabletScanConnect(handler_text));
    } else if (word == "PC_GeneralConnect") {
        tablets.OnTabletConnected(handler_text);
    } else if (word == "PC_GeneralClient_Upload_Photo") {
        tablets.OnTabletUploadPhoto(handler_text);
    } else if (word == "PC_GeneralFileChange") {
        tablets.OnTabletFileChange(handler_text);
    } else if (word == "MP_DISCONNECT_PC") {
        tablets.OnTabletDisconnect(handler_text);
    } else if (word == "MP_MOBILESCREEN_EXIT") {
        tablets.OnMobileScreenExit();
    } else if (word == "MP_START_SCREEN") {
        tablets.OnMobileScreenStart();
    } else if (word == "PC_GeneralClientQuit") {
        tablets.ApplyTabletFileList(handler_text);
    } else if (word == "PS_QuestionAgree") {
        students.OnQuestionAgree(handler_text);
    }
}

}  // namespace crest::comm
