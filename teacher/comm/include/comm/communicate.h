#pragma once
// The classroom communication hub: one per main window. It owns the classroom
// server and its thread, routes client texts to the student and tablet
// handlers, filters the tool windows' texts on the message thread and keeps
// the values that the handlers put into their texts.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/client_handlers.h"
#include "comm/comm_log.h"
#include "comm/hub_owner.h"
#include "comm/message_router.h"
#include "comm/msg_send_data.h"
#include "comm/premium_recording.h"
#include "comm/server_events.h"
#include "comm/tcp_server.h"
#include "msgpush/msg_service.h"
#include "platform/win/types.h"

namespace crest::comm {

struct HubSettings {
    std::string local_address;  // the teacher PC's IPv4 address found at start-up
    std::string http_port;      // "HttpPort" of the teacher program's key
    std::string ftp_port;       // "FtpPort" of the same key
    // The teacher PC's FTP root folder ("FtpPath" as a native folder); files
    // under it are offered to clients by their link (FileLink).
    std::string ftp_root;
    // The account clients use on the teacher PC's FTP server (settings).
    std::string ftp_user = "VantaFtpUser";
    std::string ftp_password;
    ServerOptions server;
    // The messaging service: the requests' time-outs, and the folder of the
    // publisher `pub` (empty: the program's own folder).
    lectern::RequesterOptions service_requests;
    std::string publisher_folder;
    // The premium recorder's port and pauses (the stored settings apply on top).
    PremiumOptions premium;
};

class CCommunicate final : public ServerEvents {
  public:
    CCommunicate(HubOwner& owner, CommLog& log, HubSettings settings);
    ~CCommunicate() override;
    CCommunicate(const CCommunicate&) = delete;
    CCommunicate& operator=(const CCommunicate&) = delete;

    // Handler groups; install them before CreateTcpThread.
    void SetStudentHandlers(std::unique_ptr<StudentHandlers> handlers);
    void SetTabletHandlers(std::unique_ptr<TabletHandlers> handlers);

    // Starts the server thread on the owner's m_nTcpPort; false (logged) when
    // the thread cannot be made.
    bool CreateTcpThread();
    // Ends the server thread and waits for it (the program's exit and tests).
    void StopTcpThread();

    CTcpServer& Server() { return server_; }
    HubOwner& Owner() { return owner_; }
    CommLog& Log() { return log_; }

    // Nothing for an empty address or text; else CTcpServer::SendTo.
    void SendToClient(const std::string& address, const std::string& text);

    // For each WM_MSG_SEND on the message thread: keeps the class-state texts
    // and says whether the record goes on to the students (true) or is freed.
    bool OnWindowMessage(MsgSendData* record);

    // ---- the messaging service (service_messages.h has the codes) ----
    // By the owner's server version: exactly 5101 a ZeroMQ request, 5201 and
    // above an MQTT publication, any other version nothing.
    void SendServiceMessage(const std::string& code, const std::string& text);
    // SendServiceMessage with "MT0000".
    void SendMtMessage(const std::string& text);
    // One request of code + text on the "ZmqSend" endpoint with a requester
    // of its own; true when the reply came. Logged "ZMQ SUCCESS！" or
    // "ZMQ FAILED！" with code ':' text.
    bool SendZmqMessage(const std::string& code, const std::string& text);
    // The request alone, unlogged: `message` as the one frame.
    bool RequestService(const std::string& message);
    // {"MQTTType":code,"Operation":text} in the ANSI code page, published on
    // the live-course topic by `pub`; logged "MQTT SUCCESS！" with the JSON.
    void PublishMqttMessage(const std::string& code, const std::string& text);
    // Starts the publication of a finished JSON text on the "ZmqSend" broker.
    void PublishServiceJson(const std::string& json);
    // {"MQTTType":"MT0000","Operation":"upload","CourseID":key}, published
    // only on platforms of 5201 and above.
    void NotifyMaterialUpload(const std::string& course_key);
    // The "MT|MT_TeacherStart|" text of this teacher PC and the owner's user.
    void BuildTeacherStartMessage(std::string& text);
    // A tablet's pairing by key (the tablet handlers).
    void OnTabletKeyConnect(const std::string& text);

    void OnStudentLeave(const std::string& who, const std::string& reason);
    void OnTabletDisconnect(const std::string& who);
    // A chat event from the live course's cloud (the chat client's thread):
    // a remote question joins the students' questions.
    void OnCloudChatMessage(const Json::Value& event);

    // ---- broadcasts to every student (broadcasts.cpp) ----
    // "T|PT_UserLogout|" + the user's name + '|' + the user's ID.
    void BroadcastUserLogout();
    // "T|PT_TeacherStop|" + the local address, then the same stop to the
    // messaging service.
    void BroadcastTeacherStop();
    // "T|PT_DataShow|1|" + name + ":" + the link of `path`, stored in `out`
    // (under the class-state lock: the console passes m_strDataShowText) and
    // broadcast. An empty name and path clear the students' view.
    void BroadcastDataShow(const std::string& name, const std::string& path, std::string& out);
    // "http://" + local address + ':' + HTTP port + '/' + the path's link path
    // (the FTP root as "CRFTP", '/' separators).
    std::string FileLink(const std::string& path) const;

    // ---- the live course's materials (material_upload.cpp) ----
    // "PT_FileDownloadList" of a material-share window: the listed files of
    // the download folder join the shared files; then StartMaterialUpload.
    void OnFileDownloadList(const std::string& command);
    // While a live course of this classroom runs: starts a material upload
    // thread; false when none was started.
    bool StartMaterialUpload();
    // Waits for the uploads started so far to end (the benchmark and tests).
    void JoinMaterialUploads();
    // True once the hub is going: running uploads stop at their next block.
    bool Stopping() const { return stopping_.load(); }

    // ---- the tablet (tablet_hub.cpp; the work is the tablet handlers') ----
    // The lesson's materials to the current tablet.
    void SendGeneralFileList();
    // The screen-cast windows are hidden: the tablet stops casting.
    void SendScreenCastExit();
    // "T|MT_DISCONNECT_PAD" to `address`; nothing for an empty one.
    void DisconnectTablet(const std::string& address);
    // Kind 1 tells the premium recorder of `record_servers` (the classroom
    // record's list; its fourth entry) to start, logs "精品录播：启动！" and
    // starts timer 2063 of `timer_window` (120 s: the start is repeated
    // while the recording is on); kind 2 tells it to stop, logs "精品录播：关闭！"
    // and ends the timers 2063 and 2064. Nothing is sent for a list of fewer
    // than four entries. `state` becomes the kind (1 or 2), any other kind 0.
    void SwitchPremiumRecording(int kind, int& state,
                                const std::vector<std::string>& record_servers,
                                crest::win::Hwnd timer_window);

    const std::string& LocalAddress() const { return settings_.local_address; }
    const std::string& FtpRoot() const { return settings_.ftp_root; }
    const std::string& HttpPort() const { return settings_.http_port; }
    const std::string& FtpAddress() const { return ftp_address_; }
    const std::string& FtpPort() const { return settings_.ftp_port; }
    const std::string& FtpUser() const { return settings_.ftp_user; }
    const std::string& FtpPassword() const { return settings_.ftp_password; }

    // ServerEvents, on the server thread.
    void OnMessage(ConnectionId connection, const std::string& text,
                   std::size_t frame_size) override;
    void OnClientLeft(const std::string& address, const std::string& reason) override;
    std::string TabletAddress() override;

  private:
    HubOwner& owner_;
    CommLog& log_;
    HubSettings settings_;
    std::string ftp_address_;
    std::unique_ptr<StudentHandlers> students_;
    std::unique_ptr<TabletHandlers> tablets_;
    HandlerSlots slots_;
    CTcpServer server_;
    MessageRouter router_;
    std::thread tcp_thread_;
    // Ends the running uploads at their next block and waits for them.
    void StopMaterialUploads();

    std::atomic<bool> stopping_{false};
    // The material uploads; joined when they are done or when the hub goes.
    struct UploadThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex upload_threads_mutex_;
    std::vector<UploadThread> upload_threads_;  // guarded by upload_threads_mutex_
    PremiumRecorder premium_;
};

}  // namespace crest::comm
