#include "console/main_wnd_logic.h"

#include <glog/logging.h>

#include <algorithm>
#include <thread>

#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "comm/msg_send_data.h"
#include "comm/service_messages.h"
#include "common/titles/window_titles.h"
#include "console/console_messages.h"
#include "console/lecture_screen.h"
#include "console/net_thread.h"
#include "platform/thread/named_thread.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/teacher_folders.h"
#include "webservices/basic_server.h"

namespace lectern {
namespace {

using crest::win::Lresult;
using crest::win::Message;

}  // namespace

MainWndLogic::MainWndLogic(MainWndView& view, MainWndLogicOptions options)
    : view_(view), options_(std::move(options)) {
    bindings_ = options_.bindings ? options_.bindings : MakeShellBindings();
    classroom_.m_nTcpPort = options_.tcp_port;
    window_ = view_.Window();  // 0 while the window is still to be made
    areas_ = options_.areas ? options_.areas(*this) : MakeConsoleAreas(*this);
}

MainWndLogic::~MainWndLogic() {
    // The areas go first: they may hold threads that use the hub.
    areas_ = ConsoleAreas{};
    StopClassroom();
}

void MainWndLogic::OnCreate() {
    window_ = view_.Window();
    ConnectPlatformServices();
    if (g_nGroupTeach == 1) {
        view_.SelectTabPage(1);
        if (g_nGroupTeachMode == 2) {
            areas_.lesson->SelectGroupTeaching();
            view_.SelectGroupTeachOption();
        }
    } else {
        view_.SelectTabPage(0);
    }
    areas_.exit->LayoutQuickLinks();
    ComboEntry none;
    none.text = kNoClassText;
    view_.SetClassEntries({none}, 0);
}

// ---- events ----

Lresult MainWndLogic::OnMessage(Message& m, bool& handled) {
    const auto& rows = MessageTable();
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const MessageRow& r) { return r.id == m.id; });
    if (row == rows.end()) {
        handled = false;
        return 0;
    }
    pass_on_ = row->passes_on;
    const Lresult result = (this->*(row->run))(m);
    handled = !pass_on_;
    return result;
}

void MainWndLogic::OnNotify(const std::string& type, MainControl control, const std::string& text) {
    const Notice notice{type, control, text};
    for (const ControlRow& row : ControlTable()) {
        if (control == row.control && type == row.type) {
            (this->*(row.run))(notice);
            return;
        }
    }
}

void MainWndLogic::OnTimer(crest::win::TimerId id) {
    for (const TimerRow& row : TimerTable()) {
        if (row.id != id) continue;
        if (row.label != nullptr) LOG(INFO) << row.label;
        (this->*(row.run))();
        return;
    }
}

void MainWndLogic::SetTimer(crest::win::TimerId id, std::chrono::milliseconds period) {
    crest::win::SetTimer(view_.Window(), id, period);
}

void MainWndLogic::KillTimer(crest::win::TimerId id) { crest::win::KillTimer(view_.Window(), id); }

void MainWndLogic::RunLectureScreen() {
    if (class_wnd_) {
        // The lecture screen runs already: a second one would replace it while
        // its loop is still on the stack.
        LOG(ERROR) << "The lecture screen runs already; a second one is not opened";
        return;
    }
    LOG(INFO) << "打开课堂讲解界面！";
    class_wnd_ = GetLectureScreenFactory()->CreateLectureScreen(*this);
    class_wnd_->Run();
    record_wnd_.reset();
    class_wnd_.reset();
    LOG(INFO) << "关闭课堂讲解界面！";
}

void MainWndLogic::StopClassroom() {
    net_thread_.reset();
    if (hub_) hub_->StopTcpThread();
    hub_.reset();
}

// ---- ConsoleOwner ----

crest::win::ThreadId MainWndLogic::NetThreadId() const {
    return net_thread_ ? net_thread_->ThreadId() : 0;
}

void MainWndLogic::SetRecordWnd(std::unique_ptr<RecordPanel> panel) {
    record_wnd_ = std::move(panel);
}

bool MainWndLogic::CheckLoggedIn() { return areas_.login->CheckLoggedIn(); }

void MainWndLogic::AddLessonFiles(crest::win::Hwnd owner, const std::string& shown_name,
                                  std::vector<crest::FileItem>* files) {
    areas_.lesson->AddLessonFiles(owner, shown_name, files);
}

void MainWndLogic::StartInClassInfoThread() { areas_.messaging->StartInClassInfoThread(); }
void MainWndLogic::ToggleLogin() { areas_.exit->ToggleLogin(); }
void MainWndLogic::ShutdownProgram(bool confirm) { areas_.exit->ShutdownProgram(confirm); }

// ---- HubOwner ----

crest::comm::ServiceContext MainWndLogic::MessagingService() {
    const PlatformFields platform = console_.CopyPlatform();
    return {platform.m_nServerVersion, platform.m_strZmqSend};
}

crest::comm::TeacherStartFields MainWndLogic::TeacherStart() {
    const PlatformFields platform = console_.CopyPlatform();
    const LoginFields login = console_.CopyLogin();
    const auto program_value = [](const char* name) {
        return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, name);
    };
    crest::comm::TeacherStartFields fields;
    fields.user_id = login.m_user.UserID;
    fields.user_name = login.m_user.UserName;
    fields.photo_path = login.m_user.PhotoPath;
    fields.class_name = program_value("ClassName");
    fields.download_link = crest::comm::FtpLinkPath(platform.m_folders.DownLoad,
                                                    NativeFtpRoot(program_value("FtpPath")));
    fields.room_name = platform.m_room.roomName;
    return fields;
}

void MainWndLogic::NotifyViewdeck(const std::string& group_form) {
    crest::win::PostMessage(window_, WM_VIEWDECK_TEXT_MSG, 0, 0,
                            crest::win::MakePayload<std::string>(group_form));
}

void MainWndLogic::OnQuestionFinished() {
    crest::win::PostMessage(window_, WM_QUESTION_FINISHED_MSG);
}

crest::comm::StudentContext MainWndLogic::StudentHandling() {
    const PlatformFields platform = console_.CopyPlatform();
    crest::comm::StudentContext context;
    context.platform_ip = platform.m_strWebServiceIP;
    context.platform_port = platform.m_strWebServicePort;
    context.room_id = platform.m_room.roomId;
    context.download_folder = platform.m_folders.DownLoad;
    context.student_folder = platform.m_folders.StudentData;
    context.group_teaching = g_nGroupTeach == 1;
    return context;
}

crest::comm::MaterialUploadContext MainWndLogic::MaterialUpload() {
    const PlatformFields platform = console_.CopyPlatform();
    const LoginFields login = console_.CopyLogin();
    const CourseFields course = console_.CopyCourse();
    const LiveCourseFields live = console_.CopyLive();
    crest::comm::MaterialUploadContext context;
    context.live_course = live.m_bLiveCourse;
    // The live course's key while it runs; once it has ended, the lesson's.
    if (live.m_bLiveCourse) {
        context.course_key = live.m_liveCourse.CourseID;
    } else if (course.m_bScheduledLesson) {
        context.course_key = course.m_todaySchedule.ScheduleID;
    } else {
        context.course_key = course.m_schedule.LessonID;
    }
    context.room_id = platform.m_room.roomId;
    context.web_base = platform.m_strWebBase;
    context.ftp = {login.m_classroomFtp.url, login.m_classroomFtp.userName,
                   login.m_classroomFtp.userPwd, login.m_classroomFtp.path};
    context.temp_folder = platform.m_folders.Temp;
    context.user_id = login.m_user.UserID;
    context.user_name = login.m_user.UserName;
    return context;
}

bool MainWndLogic::DownloadPhoto(const std::string& url, const std::string& path) {
    return bindings_->DownloadPhoto(url, path);
}

void MainWndLogic::PraiseStudent(const std::string& student_id, const std::string& student_name) {
    crest::win::PostMessage(
        window_, WM_PRAISE_STUDENT_MSG, 0, 0,
        crest::win::MakePayload<PraisedStudent>(PraisedStudent{student_id, student_name}));
}

// ---- message handlers ----

Lresult MainWndLogic::OnDoridedChange(Message& m) {
    const int width = static_cast<int>(m.lparam & 0xFFFF);
    const int height = static_cast<int>((m.lparam >> 16) & 0xFFFF);
    const crest::win::Size size =
        width > 0 && height > 0 ? crest::win::Size{width, height} : crest::win::ScreenSize();
    g_nScreenWidth = size.width;
    g_nScreenHeight = size.height;
    return 0;
}

Lresult MainWndLogic::OnTimerMessage(Message& m) {
    OnTimer(m.wparam);
    return 0;
}

Lresult MainWndLogic::OnTrayNotify(Message& m) {
    if (m.lparam == kTrayDoubleClick) {
        if (const crest::win::Hwnd pen =
                crest::win::FindWindowByTitle(crest::titles::kDesktopPenBar))
            crest::win::PostMessage(pen, crest::win::kWmClose);
        if (class_wnd_) {
            class_wnd_->ReturnToClass("");
            class_wnd_->RaiseToolStrips();
        } else {
            view_.ShowConsole(true);
        }
    } else if (m.lparam == kTrayRightButtonUp) {
        view_.BringToFront();
        view_.PopupTrayMenu();
    }
    return 0;
}

Lresult MainWndLogic::OnCommand(Message& m) {
    if (m.wparam == static_cast<crest::win::Wparam>(kTrayExitCommand)) OnTrayExit();
    return 0;
}

void MainWndLogic::OnTrayExit() {
    if (class_wnd_) {
        class_wnd_->ExitClass(true);
    } else {
        areas_.exit->ShutdownProgram(true);
    }
}

Lresult MainWndLogic::OnExitProgram(Message&) {
    areas_.exit->ShutdownProgram(false);
    return 0;
}

Lresult MainWndLogic::OnBeginClass(Message&) {
    view_.SetOffTaskbar(true);
    view_.ShowConsole(false);
    areas_.lesson->OpenLectureScreen();
    view_.SetOffTaskbar(false);
    view_.ShowConsole(true);
    return 0;
}

Lresult MainWndLogic::OnPageUp(Message&) {
    if (!console_.lesson.m_bGroupTeachOn) {
        pass_on_ = true;
        return 0;
    }
    areas_.messaging->PptPageUp();
    return 0;
}

Lresult MainWndLogic::OnPageDown(Message&) {
    if (!console_.lesson.m_bGroupTeachOn) {
        pass_on_ = true;
        return 0;
    }
    areas_.messaging->PptPageDown();
    return 0;
}

Lresult MainWndLogic::OnLiveCourseEnding(Message&) {
    areas_.messaging->PromptLiveCourseDelay();
    return 0;
}

Lresult MainWndLogic::OnLiveCourseEnd(Message&) {
    areas_.messaging->OnLiveCourseEnd();
    return 0;
}

Lresult MainWndLogic::OnSignalSwitch(Message& m) {
    const int mode = m.id == crest::comm::WM_SIGNAL_DORIDED_MSG ? kSignalDisplay : kSignalLaptop;
    const PlatformFields& platform = console_.platform;
    // The worker gets its values now and answers by a post: the console may be
    // gone when it ends, and the post then fails harmlessly.
    crest::thread::StartNamed("room-report", [mode, central_ip = platform.m_room.centralIp,
                                              central_port = platform.m_room.centralPort,
                                              service = platform.m_strRoomService,
                                              console = view_.Window()] {
        const bool accepted = SwitchSignalSource(mode, central_ip, central_port, service);
        crest::win::PostMessage(console, WM_SIGNAL_SWITCHED_MSG,
                                static_cast<crest::win::Wparam>(mode), accepted ? 1 : 0);
    }).detach();
    return 0;
}

Lresult MainWndLogic::OnSignalSwitched(Message& m) {
    const int mode = static_cast<int>(m.wparam);
    if (m.lparam != 1) {
        LOG(ERROR) << "The signal switch to mode " << mode << " was refused; the signal mode stays "
                   << console_.lesson.m_nSignalMode;
        return 0;
    }
    console_.EditLesson([mode](LessonFields& lesson) { lesson.m_nSignalMode = mode; });
    LOG(INFO) << "Signal mode " << mode;
    return 0;
}

Lresult MainWndLogic::OnHostCommand(Message& m) {
    if (const auto* text = m.Data<std::string>()) areas_.lesson->OnHostCommand(*text);
    return 0;
}

Lresult MainWndLogic::OnRemoteCommand(Message& m) {
    const auto* text = m.Data<std::string>();
    if (text == nullptr) return 0;
    const std::string word = *text;
    areas_.lesson->DispatchRemoteCommand(word);
    return 0;
}

Lresult MainWndLogic::OnClientSend(Message& m) {
    if (hub_) return crest::console::OnClientSendMsg(*hub_, m);
    return 0;
}

Lresult MainWndLogic::OnScreenCast(Message& m) {
    if (const auto* code = m.Data<crest::comm::ScreenCastCode>())
        areas_.cast->OnScreenCastCommand(code->code);
    return 0;
}

Lresult MainWndLogic::OnBoothImages(Message&) {
    areas_.lesson->OnBoothImages();
    return 0;
}

Lresult MainWndLogic::OnBoothClosed(Message&) {
    areas_.lesson->OnBoothClosed();
    return 0;
}

Lresult MainWndLogic::OnViewdeckText(Message& m) {
    if (const auto* text = m.Data<std::string>()) bindings_->CallNotifyToViewdeck(*text);
    return 0;
}

Lresult MainWndLogic::OnQuestionFinishedMessage(Message&) {
    if (class_wnd_) class_wnd_->ResetQuestionButton();
    return 0;
}

Lresult MainWndLogic::OnPraiseStudent(Message& m) {
    const auto* student = m.Data<PraisedStudent>();
    if (student == nullptr) return 0;
    // Over the lecture window while it runs, else over the console.
    crest::win::Hwnd owner = crest::win::FindWindowByTitle(crest::titles::kLecture);
    if (owner == 0) owner = view_.Window();
    view_.ShowPraise(owner, student->student_name);
    if (big_data_) big_data_->RecordLikeEvent(student->student_id, console_.login.m_user.SchoolID);
    return 0;
}

// ---- control handlers ----

void MainWndLogic::OnClassCombo(const Notice& n) { areas_.login->OnClassChosen(n.text); }
void MainWndLogic::OnClose(const Notice&) { areas_.exit->ShutdownProgram(true); }
void MainWndLogic::OnMin(const Notice&) { areas_.tools->ShowDesktopBoard(); }
void MainWndLogic::OnSet(const Notice&) { areas_.tools->ToggleMoreSettings(); }
void MainWndLogic::OnHelp(const Notice&) { areas_.tools->OpenHelp(); }
void MainWndLogic::OnLoginCard(const Notice&) { areas_.exit->ToggleLogin(); }
void MainWndLogic::OnLogout(const Notice&) { areas_.exit->Logout(); }
void MainWndLogic::OnRollCall(const Notice&) { areas_.tools->OpenRollCall(); }
void MainWndLogic::OnTeachingPlan(const Notice&) { areas_.lesson->OpenResourceSource("教学方案"); }
void MainWndLogic::OnLocalComputer(const Notice&) { areas_.lesson->OpenResourceSource("本地电脑"); }
void MainWndLogic::OnUsbDisk(const Notice&) { areas_.lesson->OpenResourceSource("U盘"); }
void MainWndLogic::OnRecordBroadcast(const Notice&) {
    areas_.lesson->OpenResourceSource("录播中心");
}
void MainWndLogic::OnExhibitionBooth(const Notice&) { areas_.lesson->OpenBooth(); }
void MainWndLogic::OnInternet(const Notice&) { areas_.tools->OpenInternet(); }
void MainWndLogic::OnCampusNetwork(const Notice&) { areas_.tools->OpenCampusNetwork(); }
void MainWndLogic::OnTextbookLibrary(const Notice&) { areas_.tools->OpenTextbookLibrary(); }

void MainWndLogic::OnNoCourse(const Notice&) {
    // A lesson without materials.
    crest::win::PostMessage(view_.Window(), crest::comm::WM_BEGIN_CLASS_MSG);
}

void MainWndLogic::OnLastCourse(const Notice&) { areas_.lesson->RecoverLastLesson(); }
void MainWndLogic::OnTabletPC(const Notice&) { areas_.cast->OpenTabletWnd(); }
void MainWndLogic::OnBlackboard(const Notice&) { areas_.tools->OpenEBoard(); }
void MainWndLogic::OnSignalSource(const Notice&) { areas_.tools->OpenSignalSource(); }
void MainWndLogic::OnEquipmentControl(const Notice&) { areas_.tools->OpenDeviceManagement(); }
void MainWndLogic::OnRadioTeach(const Notice&) { areas_.lesson->SelectBroadcastMode(); }
void MainWndLogic::OnGroupTeach(const Notice&) { areas_.lesson->SelectGroupTeaching(); }
void MainWndLogic::OnClassWork(const Notice&) { areas_.lesson->ShowResourcePending(); }
void MainWndLogic::OnQuickLink(const Notice& n) { areas_.exit->OpenQuickLink(n.control); }

void MainWndLogic::OnWebLink(const Notice& n) { areas_.tools->OpenWebLink(n.control); }

// ---- timer handlers ----

void MainWndLogic::OnClockTick() { areas_.messaging->OnClockTimer(); }

void MainWndLogic::OnChatConnectTick() {
    if (console_.live.m_bChatConnected) return;
    KillTimer(kChatConnectTimer);
    if (areas_.chat->RegisterChatAccount()) {
        console_.EditLive([](LiveCourseFields& live) { live.m_bChatConnected = true; });
        LOG(INFO) << "ConnectOpenfire SUCCESS!";
    } else {
        LOG(ERROR) << "ConnectOpenfire FAILED!";
    }
}

void MainWndLogic::OnChatDisconnectTick() {
    if (!console_.live.m_bChatConnected) return;
    KillTimer(kChatDisconnectTimer);
    if (areas_.chat->DisconnectChat()) {
        console_.EditLive([](LiveCourseFields& live) { live.m_bChatConnected = false; });
        LOG(INFO) << "DisConnectOpenfire SUCCESS!";
    } else {
        LOG(ERROR) << "DisConnectOpenfire FAILED!";
    }
}

void MainWndLogic::OnLiveSearchTick() { areas_.messaging->OnLiveSearchTimer(); }

void MainWndLogic::OnDeviceControlTick() {
    if (GetProcessCountByNameA(kDeviceControlProgram) > 0) {
        // The program runs: the waiting box that its start opened goes.
        CloseWindowByName(crest::titles::kGenericWaiting);
        return;
    }
    // The program has ended: the classroom's devices may have changed.
    const PlatformFields& platform = console_.platform;
    RoomInfo room;
    std::string service = platform.m_strRoomService;
    WS_DVMX_Room_Detail_Electric_GetByMac(platform.m_strWebServiceIP, platform.m_strWebServicePort,
                                          room, service);
    console_.EditPlatform([&](PlatformFields& p) {
        p.m_room = room;
        p.m_strRoomService = service;
    });
    KillTimer(kDeviceControlTimer);
}

void MainWndLogic::OnInClassInfoTick() { areas_.messaging->StartInClassInfoThread(); }
void MainWndLogic::OnPremiumRecordingTick() { areas_.cast->SwitchPremiumRecording(1); }

}  // namespace lectern
