#include "comm/communicate.h"

#include <system_error>

#include "comm/command_text.h"
#include "comm/student_handlers.h"
#include "platform/thread/named_thread.h"

namespace crest::comm {

// The later initializers read `settings_`, because the parameter has been moved from. The password
// is made known to the log before the server thread can start, so lines written while serving have
// it masked.
CCommunicate::CCommunicate(HubOwner& owner, CommLog& log, HubSettings settings)
    : owner_(owner),
      log_(log),
      settings_(std::move(settings)),
      ftp_address_(settings_.local_address),
      students_(std::make_unique<CStudentHandlers>(*this)),
      tablets_(std::make_unique<TabletHandlers>()),
      slots_{students_.get(), tablets_.get()},
      server_(log, WithStoredLimits(settings_.server)),
      router_(server_, owner, log, slots_),
      premium_(WithStoredPremiumOptions(settings_.premium)) {
    log_.AddSecret(settings_.ftp_password);
    server_.SetEvents(this);
}

// The uploads end and the server thread is joined while the members they use still exist.
CCommunicate::~CCommunicate() {
    StopMaterialUploads();
    StopTcpThread();
}

// Null installs the base handlers, so `slots_` never holds a null pointer. The old handlers are
// destroyed by the move, before `slots_` is renewed, so no other thread may be using them during
// the call.
void CCommunicate::SetStudentHandlers(std::unique_ptr<StudentHandlers> handlers) {
    if (!handlers) handlers = std::make_unique<StudentHandlers>();
    students_ = std::move(handlers);
    slots_.students = students_.get();
}

void CCommunicate::SetTabletHandlers(std::unique_ptr<TabletHandlers> handlers) {
    if (!handlers) handlers = std::make_unique<TabletHandlers>();
    tablets_ = std::move(handlers);
    slots_.tablets = tablets_.get();
}

bool CCommunicate::CreateTcpThread() {
    if (tcp_thread_.joinable()) return true;
    const int port = owner_.State().m_nTcpPort;
    try {
        tcp_thread_ =
            crest::thread::StartNamed("tcp-server", [this, port] { server_.RunEventLoop(port); });
    } catch (const std::system_error&) {
        log_.Write("开启TCP服务", "Server: Failed to CreateThread TcpThread!\n");
        return false;
    }
    return true;
}

// Stop must come before the join, or the loop would never end. The loop thread must not call this,
// since it cannot join itself.
void CCommunicate::StopTcpThread() {
    if (!tcp_thread_.joinable()) return;
    server_.Stop();
    tcp_thread_.join();
}

void CCommunicate::SendToClient(const std::string& address, const std::string& text) {
    if (address.empty() || text.empty()) return;
    try {
        server_.SendTo(address, text);
    } catch (...) {
        log_.Write("发送消息：抛异常！", text);
    }
}

void CCommunicate::OnMessage(ConnectionId connection, const std::string& text,
                             std::size_t frame_size) {
    router_.Route(connection, text, frame_size);
}

// Both handler sets are told, as nothing here decides whether the address was a student's or the
// tablet's.
void CCommunicate::OnClientLeft(const std::string& address, const std::string& reason) {
    OnStudentLeave(address, reason);
    OnTabletDisconnect(address);
}

std::string CCommunicate::TabletAddress() { return owner_.State().TabletAddress(); }

void CCommunicate::OnStudentLeave(const std::string& who, const std::string& reason) {
    slots_.students->OnStudentLeave(who, reason);
}

void CCommunicate::OnTabletDisconnect(const std::string& who) {
    slots_.tablets->OnTabletDisconnect(who);
}

void CCommunicate::OnCloudChatMessage(const Json::Value& event) {
    slots_.students->OnCloudChatMessage(event);
}

// False means a null record or a command without a second field; a word that matches no case still
// returns true.
bool CCommunicate::OnWindowMessage(MsgSendData* record) {
    if (!record) return false;
    log_.Write("接收窗口消息：", record->command + " " + record->target_address);
    const auto fields = SplitString(record->command, '|');
    if (fields.size() < 2) return false;
    const std::string& word = fields[1];
    ClassroomState& state = owner_.State();
    bool question_finished = false;
    bool file_list = false;
    {
        std::lock_guard lock(state.class_state_mutex);
        ClassStateTexts& texts = state.class_state;
        // The question texts exclude each other: a start or switch clears the finish, and a finish
        // clears both others. After start, switch and finish only the finish text remains, so the
        // stored state never shows a question as both running and ended.
        if (word == "PT_StartLogin") {
            texts.m_strStartLoginText = record->command;
            state.m_bRollCalled = true;
        } else if (word == "PT_FileDownloadList") {
            texts.m_strFileListText = record->command;
            file_list = true;
        } else if (word == "PT_QuestionStart") {
            texts.m_strQuestionStartText = record->command;
            texts.m_strQuestionFinishText.clear();
        } else if (word == "PT_QuestionFinish") {
            texts.m_strQuestionStartText.clear();
            texts.m_strQuestionSwitchText.clear();
            texts.m_strQuestionFinishText = record->command;
            question_finished = true;
        } else if (word == "PT_QuestionSwitch") {
            texts.m_strQuestionSwitchText = record->command;
            texts.m_strQuestionFinishText.clear();
        }
    }
    // This changes the caller's record, so the caller finds the tablet's current address as the
    // target after the return.
    if (word == "PT_GeneralFileList") record->target_address = state.TabletAddress();
    // Outside the class-state lock: these reach other windows and threads.
    if (file_list) slots_.students->OnFileDownloadList(record->command);
    if (question_finished) owner_.OnQuestionFinished();
    return true;
}

}  // namespace crest::comm
