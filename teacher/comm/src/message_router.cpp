/*
 * Takes each text a client sends, shows it to the viewdeck, logs it, handles registration and
 * passes it to the handler for its command word. Route prepares the forms of the text that the
 * handlers expect, then lets SenderMatches compare the sender named in the text with the
 * connection's peer address. After that it looks the word up in kWordRoutes, whose entries call
 * the student or tablet handlers and, for some words, send their answer back on the same
 * connection.
 */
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
    // Comes before the sender check and the word lookup, so the viewdeck also gets texts that are
    // dropped further down.
    owner_.NotifyViewdeck(group_form);

    // Heartbeats and GS_LeavePC texts are left out of the log, but are routed like the others.
    if (raw.find("HeartBeat") == std::string::npos && raw.find("GS_LeavePC") == std::string::npos) {
        char size[48];
        // The label takes 20 bytes in UTF-8 and an int at most 11 characters, so with the final
        // zero 32 of the 48 bytes are enough.
        std::snprintf(size, sizeof(size), "  消息字节数：%d", static_cast<int>(frame_size));
        log_.Write("TCP RECV: ", raw + size);
    }

    if (const auto address = frame::ParseRegistration(raw)) {
        // The client is asked for its student info when this call registered it; other outcomes
        // send nothing. Either way the text goes on to the word lookup below.
        if (link_.RegisterClient(connection, std::string(*address)) ==
            RegisterOutcome::kRegistered) {
            link_.Reply(connection, "T|PT_GetStudentInfo");
        }
    }

    const auto word = CommandWord(raw);
    if (!word) return;
    if (!SenderMatches(connection, raw)) return;
    const WordRoute* route = FindRoute(*word);
    if (route) route->handle(*this, Routed{connection, raw, handler_text, group_form});
}

bool MessageRouter::SenderMatches(ConnectionId connection, const std::string& raw) {
    // A client's text names its sender before "S|". One with a word but no
    // "S|" would leave the handlers to take a sender from its ','-split,
    // unchecked: it is dropped.
    const auto claimed = ClaimedSender(raw);
    if (!claimed) {
        log_.Write("TCP RECV: ", "丢弃消息：未注明发送者地址");
        return false;
    }
    const auto peer = link_.PeerAddress(connection);
    // A connection without a known peer address fails here as well, and the log then shows an
    // empty address.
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
        // Copied under the lock and sent after it is released, so a slow reply does not hold up
        // threads that change the class state.
        texts = state.class_state;
    }
    for (const std::string& text : texts.NonEmpty()) link_.Reply(connection, text);
}

void MessageRouter::OnStudentInfo(const Routed& text) {
    const auto fields = SplitString(text.raw, '|');
    // Fields 2 to 4 are read below, so five fields are the least that will do.
    if (fields.size() < 5) {
        log_.Write("TCP RECV: ", "消息字段不足，已忽略：" + text.raw);
        return;
    }
    // The student's address is the sender's own: no client answers for another.
    if (fields[2] != ClaimedSender(text.raw)) {
        log_.Write("TCP RECV: ", "丢弃消息：学生地址" + fields[2] + "与发送者地址不符");
        return;
    }
    students().OnStudentInfo(fields[2], fields[3], fields[4], text.handler_text);
    // Sent after the student has been handed on, so a client that reports its info also receives
    // the current class state.
    SendClassState(text.connection);
}

// Every command word a client may send, and what it does. Words not listed
// are dropped.
const MessageRouter::WordRoute MessageRouter::kWordRoutes[] = {
    {"PS_StudentInfo", [](MessageRouter& r, const Routed& t) { r.OnStudentInfo(t); }},
    {"PS_StudentQuestion",
     [](MessageRouter& r, const Routed& t) { r.students().OnStudentQuestion(t.handler_text); }},
    {"PS_StudentLogin",
     [](MessageRouter& r, const Routed& t) {
         r.Reply(t.connection, r.students().OnStudentLogin(t.handler_text));
     }},
    // Nothing to do: the download itself goes over the teacher PC's FTP and HTTP shares.
    {"PS_FileDownload", [](MessageRouter&, const Routed&) {}},
    {"PT_FileDownLoadResult", [](MessageRouter&, const Routed&) {}},
    {"PS_QuestionAnswer",
     [](MessageRouter& r, const Routed& t) {
         r.Reply(t.connection, r.students().OnQuestionAnswer(t.group_form, t.raw));
     }},
    {"PS_StudentExitClass",
     [](MessageRouter& r, const Routed& t) {
         r.students().OnStudentLeave(t.handler_text, "PS_StudentExitClass");
     }},
    {"HeartBeat",
     [](MessageRouter& r, const Routed& t) { r.Reply(t.connection, kHeartBeatReply); }},
    {"MP_GET_PCINFO",
     [](MessageRouter& r, const Routed& t) {
         r.Reply(t.connection, r.tablets().OnTabletScanConnect(t.handler_text));
     }},
    {"PC_GeneralConnect",
     [](MessageRouter& r, const Routed& t) { r.tablets().OnTabletConnected(t.handler_text); }},
    {"PC_GeneralClient_Upload_Photo",
     [](MessageRouter& r, const Routed& t) { r.tablets().OnTabletUploadPhoto(t.handler_text); }},
    {"PC_GeneralFileChange",
     [](MessageRouter& r, const Routed& t) { r.tablets().OnTabletFileChange(t.handler_text); }},
    {"MP_DISCONNECT_PC",
     [](MessageRouter& r, const Routed& t) { r.tablets().OnTabletDisconnect(t.handler_text); }},
    {"MP_MOBILESCREEN_EXIT",
     [](MessageRouter& r, const Routed& t) { r.tablets().OnMobileScreenExit(t.handler_text); }},
    {"MP_START_SCREEN",
     [](MessageRouter& r, const Routed& t) { r.tablets().OnMobileScreenStart(t.handler_text); }},
    {"PC_GeneralClientQuit",
     [](MessageRouter& r, const Routed& t) { r.tablets().ApplyTabletFileList(t.handler_text); }},
    {"PS_QuestionAgree",
     [](MessageRouter& r, const Routed& t) { r.students().OnQuestionAgree(t.handler_text); }},
};

// Matches the whole word, with case. The pointer refers to the static table, so it stays valid;
// nullptr makes Route drop the text without a reply.
const MessageRouter::WordRoute* MessageRouter::FindRoute(std::string_view word) {
    for (const WordRoute& route : kWordRoutes) {
        if (route.word == word) return &route;
    }
    return nullptr;
}

}  // namespace crest::comm
