// The service start-up: everything the console needs before anybody logs in.
#include <glog/logging.h>

#include "base/local_time.h"
#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "comm/window_posts.h"
#include "console/console_messages.h"
#include "console/local_ftp_account.h"
#include "console/main_wnd_logic.h"
#include "console/net_thread.h"
#include "shell/comm_log.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/teacher_folders.h"
#include "webservices/basic_server.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

constexpr int kDefaultServerVersion = 5101;
constexpr const char* kFolderFailureText = "FTP文件夹创建失败！";

std::string ProgramKeyValue(const char* name) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, name);
}

std::string Endpoint(const ServerInfo& server) {
    return "tcp://" + server.ServerIP + ":" + server.ServerPort;
}

// The classroom record lists its premium recording server as entry 3.
bool HasPremiumServer(const RoomInfo& room) {
    return room.recordServerIp.size() > 3 && !room.recordServerIp[3].empty();
}

}  // namespace

void MainWndLogic::ConnectPlatformServices() {
    window_ = view_.Window();

    // 1. The hub of this console.
    comm_log_ = options_.comm_log ? options_.comm_log()
                                  : std::make_unique<crest::comm::CommLog>(
                                        crest::comm::MakeSpdlogCommSink(kCommLoggerName));
    crest::comm::HubSettings hub_settings;
    hub_settings.local_address = g_strLocalIP;
    hub_settings.http_port = ProgramKeyValue("HttpPort");
    hub_settings.ftp_port = ProgramKeyValue("FtpPort");
    hub_settings.ftp_root = NativeFtpRoot(ProgramKeyValue("FtpPath"));
    hub_settings.server.listen_address = options_.listen_address;
    const LocalFtpAccount ftp_account = LoadLocalFtpAccount();
    hub_settings.ftp_user = ftp_account.user;
    hub_settings.ftp_password = ftp_account.password;
    hub_settings.service_requests = options_.messaging.requests;
    hub_settings.publisher_folder = options_.messaging.publisher_folder;
    hub_ = std::make_unique<crest::comm::CCommunicate>(*this, *comm_log_, hub_settings);
    hub_->SetTabletHandlers(areas_.cast->MakeTabletHandlers(*hub_));

    // 2. The state the server thread and the handlers start from; the port
    // is set before the thread that reads it starts.
    console_.EditLesson([](LessonFields& lesson) {
        lesson.m_nSignalMode = 1;
        lesson.m_bGroupTeachOn = false;
        lesson.m_strSourceName.clear();
    });
    console_.EditLive([](LiveCourseFields& live) {
        live.m_bChatConnected = false;
        live.m_nClockTicks = 0;
    });
    console_.EditPlatform([](PlatformFields& platform) {
        platform.m_bTokenLogin = false;
        platform.m_strRoomService.clear();
    });
    classroom_.m_nTcpPort = options_.tcp_port;
    if (!hub_->CreateTcpThread()) LOG(ERROR) << "The classroom server thread could not be started";

    // 3. The teacher folders: a second try, then one prompt.
    TeacherFolders folders;
    if (!PrepareTeacherFolders(folders) && !PrepareTeacherFolders(folders)) {
        view_.ShowPrompt(0, kFolderFailureText, kTipIcon, kKnownText, kKnownText,
                         kSingleCentredButton);
    }
    console_.EditPlatform([&](PlatformFields& platform) { platform.m_folders = folders; });

    // 4. The message thread, before any tool window can be opened.
    net_thread_ = std::make_unique<crest::console::CNetThread>(*hub_, window_);
    if (!net_thread_->CreateNetThread()) LOG(ERROR) << "The message thread could not be started";

    // 5. The platform's address.
    const std::string ip =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kWebServiceKey, "WebServiceIP");
    const std::string port =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kWebServiceKey, "WebServicePort");

    // 6. The base of the web calls.
    std::string first_address, web_base;
    GetSubSystemServerInfo(ip, port, "D00", "", first_address, web_base);

    // 7. The platform's configuration: the study level.
    std::string school_level = "0";
    std::string config;
    if (WS_G_GetSysConfigInfo(ip, port, config)) {
        school_level = config;
        LOG(INFO) << "获取基础平台服务器版本成功！";
    }

    // 8. The platform's FTP server.
    FtpServerInfo ftp;
    WebServer::GetFtpServerInfo(web_base, ftp);
    console_.EditPlatform([&](PlatformFields& platform) {
        platform.m_strWebServiceIP = ip;
        platform.m_strWebServicePort = port;
        platform.m_strWebBase = web_base;
        platform.m_strSchoolLevel = school_level;
        platform.m_ftpServer = ftp;
    });

    // 9. The class module.
    if (!bindings_->LoadDeskpanel()) LOG(ERROR) << "LoadLibrary Deskpanel.dll FAILED!";

    // 10. The period's start time.
    const std::string start_time = FormatLocalTime(1, CurrentLocalTime());
    console_.EditPlatform([&](PlatformFields& platform) { platform.m_strStartTime = start_time; });

    // 11. Login, course and class start empty.
    areas_.login->ResetCourseState();

    // 12. The classroom record and the classroom-management address.
    RoomInfo room;
    std::string room_service;
    WS_DVMX_Room_Detail_Electric_GetByMac(ip, port, room, room_service);

    // 13. The messaging service's endpoints.
    std::string zmq_send, zmq_receive;
    ServerInfo server;
    if (WebServer::GetServerInfo(web_base, "ZmqSend", server)) zmq_send = Endpoint(server);
    server = ServerInfo{};
    if (WebServer::GetServerInfo(web_base, "ZmqReceive", server)) zmq_receive = Endpoint(server);
    LOG(INFO) << "ZmqSend:" << zmq_send << "  ZmqReceive:" << zmq_receive;

    // 14. The package version and what it runs.
    int version = kDefaultServerVersion;
    WebServer::GetPackageVersion(web_base, version);
    console_.EditPlatform([&](PlatformFields& platform) {
        platform.m_room = room;
        platform.m_strRoomService = room_service;
        platform.m_strZmqSend = zmq_send;
        platform.m_strZmqReceive = zmq_receive;
        platform.m_nServerVersion = version;
        platform.m_bTokenLogin = version > 5300;
    });
    if (version == 5101) areas_.messaging->StartMsgSubscriber();
    if (version > 5200) areas_.messaging->SubscribeLiveCourse();
    if (version > 5302 && version != 6300) {
        areas_.messaging->StartInClassInfoThread();
        SetTimer(kInClassInfoTimer, std::chrono::milliseconds(60000));
    }

    // 15. The teaching-event reporter.
    big_data_ = std::make_unique<CBigData>(options_.big_data);
    big_data_->SetLocalIp(g_strLocalIP);
    big_data_->Start(ip, port);

    // 16. The lesson starts empty.
    console_.EditCourse([](CourseFields& course) { course.m_bClassChanged = false; });
    console_.EditLogin([](LoginFields& login) { login.m_nPhotoIndex = 0; });
    console_.EditLesson([](LessonFields& lesson) {
        lesson.m_nPremiumState = 0;
        lesson.m_vecExtraPoints.clear();
    });
    {
        std::lock_guard lock(classroom_.class_state_mutex);
        classroom_.m_bRollCalled = false;
    }
    {
        std::lock_guard lock(classroom_.tablet_mutex);
        classroom_.m_strTabletAddress.clear();
        classroom_.m_strPrevTabletAddress.clear();
        classroom_.m_strTabletKey.clear();
        classroom_.m_nWrongTabletKeys = 0;
    }

    // 17. A premium recording that a previous run left on is stopped.
    if (HasPremiumServer(room)) {
        areas_.cast->SwitchPremiumRecording(2);
        console_.EditLesson([](LessonFields& lesson) { lesson.m_nPremiumState = 2; });
    }

    // 18. The screen-cast windows and receiver are prepared.
    crest::comm::PostScreenCastCode(window_, 1);

    // 19. A class recording that a previous run left open is stopped.
    bindings_->StopLeftoverRecording();
}

}  // namespace lectern
