#include "console/exit_area.h"

#include <glog/logging.h>

#include <chrono>
#include <exception>
#include <thread>

#include "base/feature_config.h"
#include "callprogram/user_process.h"
#include "comm/command_text.h"
#include "comm/communicate.h"
#include "common/titles/window_titles.h"
#include "console/console_messages.h"
#include "console/login_area.h"
#include "console/main_wnd_logic.h"
#include "console/tool_area.h"
#include "platform/proc/folders.h"
#include "platform/text/winpath.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/comm_log.h"
#include "shell/keyboard_filter.h"
#include "shell/main_log.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/teacher_folders.h"
#include "webservices/basic_server.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;

constexpr const auto& kLabs = kQuickLinkLabels;
constexpr const auto& kButtons = kQuickLinkButtons;
constexpr const char* kNoPhoto = "Main/用户未登录.png";

// 1 to 3 for the quick links' buttons, for the log.
int QuickLinkNumber(MainControl control) {
    for (int i = 0; i < 3; ++i)
        if (kButtons[i] == control) return i + 1;
    return 0;
}

}  // namespace

std::vector<std::string> QuickLinkPositions(bool shown, bool group_teaching) {
    if (shown && group_teaching)
        return {"493,374,0,0", "480,290,0,0", "673,275,0,0",
                "660,216,0,0", "853,275,0,0", "840,216,0,0"};
    if (shown)
        return {"349,275,0,0", "340,216,0,0", "484,275,0,0",
                "475,216,0,0", "619,275,0,0", "610,216,0,0"};
    if (group_teaching)
        return {"313,375,0,0", "300,290,0,0", "493,275,0,0",
                "480,216,0,0", "673,275,0,0", "660,216,0,0"};
    return {"214,275,0,0", "205,216,0,0", "349,275,0,0",
            "340,216,0,0", "484,275,0,0", "475,216,0,0"};
}

QuickLinkLayout ReadQuickLinks(const std::vector<std::string>& lines) {
    QuickLinkLayout layout;
    if (lines.empty() || lines.size() > 3) return layout;
    layout.shown = static_cast<int>(lines.size());
    for (const std::string& line : lines) {
        const auto fields = crest::comm::SplitString(line, '|');
        QuickLink link;
        if (fields.size() == 3) link = {fields[0], fields[1], fields[2], true};
        layout.links.push_back(link);
    }
    return layout;
}

bool IsProgramTarget(const std::string& target) {
    const auto dot = target.rfind('.');
    return dot != std::string::npos && target.substr(dot + 1) == "exe";
}

ConsoleExit::ConsoleExit(MainWndLogic& console) : console_(console) {}

// ---- the login card ----

void ConsoleExit::ToggleLogin() {
    if (console_.Console().login.m_bLoggedIn) {
        Logout();
    } else {
        console_.Areas().login->LoginTeacher();
    }
    RefreshTeachingPlanButton();
    LayoutQuickLinks();
}

void ConsoleExit::RefreshTeachingPlanButton() {
    const PlatformFields& platform = console_.Console().platform;
    const LoginFields& login = console_.Console().login;
    std::string address;
    std::string service;
    const bool found = GetSubSystemServerInfo(
        platform.m_strWebServiceIP, platform.m_strWebServicePort, "310", "", address, service);
    const bool shown = found && login.m_bLoggedIn && login.m_user.UserType == 1;
    console_.View().SetControlVisible(MainControl::TeachingPlanBtn, shown);
    console_.View().SetControlVisible(MainControl::TeachingPlanLab, shown);
    teaching_plan_shown_ = shown;
}

void ConsoleExit::LayoutQuickLinks() {
    MainWndView& view = console_.View();
    const auto positions = QuickLinkPositions(teaching_plan_shown_, g_nGroupTeach == 1);
    for (int i = 0; i < 3; ++i) {
        view.SetControlAttribute(kLabs[i], "pos", positions[2 * i]);
        view.SetControlAttribute(kButtons[i], "pos", positions[2 * i + 1]);
    }
    std::vector<std::string> lines;
    ReadFeatureConfig(&lines);
    const QuickLinkLayout layout = ReadQuickLinks(lines);
    for (int i = 0; i < 3; ++i) {
        view.SetControlVisible(kLabs[i], i < layout.shown);
        view.SetControlVisible(kButtons[i], i < layout.shown);
    }
    for (std::size_t i = 0; i < layout.links.size(); ++i) {
        const QuickLink& link = layout.links[i];
        if (!link.valid) continue;
        view.SetControlText(kButtons[i], link.text);
        view.SetControlText(kLabs[i], link.text);
        view.SetControlAttribute(kButtons[i], "bkimage",
                                 "file='" + link.picture + "' dest='6,4,56,60' ");
        view.SetControlAttribute(kButtons[i], "userdata", link.target);
    }
}

void ConsoleExit::OpenQuickLink(MainControl control) {
    const std::string target = console_.View().GetControlAttribute(control, "userdata");
    if (target.empty()) {
        LOG(ERROR) << "The quick link " << QuickLinkNumber(control) << " has no target";
        return;
    }
    if (IsProgramTarget(target)) {
        StartUserProcess(crest::text::ToNativePath(target, crest::proc::DataFolder()), {});
    } else {
        StartUserProcess(StoredToolOptions().url_opener, {target});
    }
    console_.Areas().tools->ShowDesktopBoard();
}

// ---- reports ----

ReportClass ConsoleExit::ChooseReportClass() const {
    std::string class_id;
    {
        std::lock_guard lock(console_.Classroom().course_mutex);
        class_id = console_.Classroom().course.m_strClassID;
    }
    const CourseFields& course = console_.Console().course;
    if (class_id.empty()) return {course.m_courseClass.CourseClassID, "1"};
    for (const ClassListItem& added : course.m_vecAddedClasses)
        if (added.ClassID == class_id) return {class_id, "0"};
    return {class_id, "1"};
}

void ConsoleExit::ReportLesson(bool at_exit) {
    CBigData* big_data = console_.BigData();
    if (big_data == nullptr) return;
    const ConsoleState& state = console_.Console();
    const UserInfo& user = state.login.m_user;
    const ReportClass report = ChooseReportClass();
    crest::comm::CourseFields current;
    {
        std::lock_guard lock(console_.Classroom().course_mutex);
        current = console_.Classroom().course;
    }
    const std::string& lesson_id = state.course.m_todaySchedule.ScheduleID;
    const std::string& room_id = state.platform.m_room.roomId;
    const std::string& folder = state.platform.m_folders.StudentData;

    LOG(INFO) << (at_exit ? "系统关闭：大数据登录信息与课堂信息上传" : "注销：大数据上传登录信息");
    big_data->RecordLoginEvent(2, user.UserID, user.SchoolID);
    if (!at_exit) LOG(INFO) << "注销：大数据上传教学信息";
    big_data->RecordTeachEvent(2, user.UserID, lesson_id, user.SchoolID, current.m_strSubjectID,
                               room_id, report.id, report.type);
    bool rolled = false;
    {
        std::lock_guard lock(console_.Classroom().class_state_mutex);
        rolled = console_.Classroom().m_bRollCalled;
    }
    if (rolled) {
        LOG(INFO) << (at_exit ? "系统关闭：大数据点名信息上传"
                              : "注销：大数据上传（教师已点名） RecordAttendEvent");
        big_data->RecordAttendEvent(user.UserID, folder, lesson_id, room_id, report.id, report.type,
                                    user.SchoolID, current.m_strSubjectID,
                                    state.platform.m_strStartTime);
        for (const auto& login : console_.Classroom().RollCallList()) {
            if (!at_exit) LOG(INFO) << "注销：大数据上传（教师已点名） RecordStuLessonEvent";
            big_data->RecordStuLessonEvent(login.student_id, lesson_id, user.SchoolID,
                                           current.m_strSubjectID);
        }
        if (!at_exit) {
            if (const auto roll_call = crest::win::FindWindowByTitle(crest::titles::kRollCall))
                crest::win::PostMessage(roll_call, crest::win::kWmClose);
            std::lock_guard lock(console_.Classroom().roll_call_mutex);
            console_.Classroom().m_vecRollCallStudents.clear();
        }
    } else {
        if (at_exit) LOG(INFO) << "系统关闭：大数据学生上课信息上传";
        for (const auto& student : console_.Classroom().StudentList()) {
            if (!at_exit) LOG(INFO) << "注销：大数据上传（教师未点名） RecordStuLessonEvent";
            big_data->RecordStuLessonEvent(student.student_id, lesson_id, user.SchoolID,
                                           current.m_strSubjectID);
        }
    }
    if (!state.course.m_bClassChanged) {
        ResultEventInput input;
        input.platform_ip = state.platform.m_strWebServiceIP;
        input.platform_port = state.platform.m_strWebServicePort;
        input.token = user.Token;
        input.folder = folder;
        input.start_time = state.platform.m_strStartTime;
        input.subject_id = current.m_strSubjectID;
        input.course_no = current.m_strCourseNo;
        input.course_class_id = report.id;
        input.teacher_id = user.UserID;
        input.teacher_name = user.UserName;
        input.school_id = user.SchoolID;
        input.class_hour_no = state.course.m_todaySchedule.ClassHourNO;
        input.extra_points = state.lesson.m_vecExtraPoints;
        big_data->RecordResultEvent(std::move(input));
    }
    // The result event has its copy: the next lesson starts without them.
    console_.Console().EditLesson([](LessonFields& lesson) { lesson.m_vecExtraPoints.clear(); });
}

void ConsoleExit::ReportScheduleEnd() {
    const ConsoleState& state = console_.Console();
    WebServer::InsertScheduleEndTime(state.platform.m_strWebBase, state.login.m_bLoggedIn,
                                     state.course.m_bScheduledLesson, state.live.m_bLiveCourse,
                                     state.course.m_schedule);
}

// ---- logout ----

void ConsoleExit::Logout() {
    if (!console_.CheckLoggedIn()) return;
    MainWndView& view = console_.View();
    const LoginFields& login = console_.Console().login;
    LogoutCardRequest card;
    card.login_type = static_cast<std::uint16_t>(login.m_user.LoginType);
    card.picture = login.m_bPhotoLoaded
                       ? console_.Console().platform.m_folders.DownLoad + "/Nopic" +
                             std::to_string(login.m_nPhotoIndex) + ".jpg"
                       : kNoPhoto;
    card.user_id = login.m_user.UserID;
    card.user_name = login.m_user.UserName;
    card.user_type = login.m_user.UserType;
    view.SetControlVisible(MainControl::BkControl, true);
    const int result = view.ShowLogoutCard(console_.ConsoleWindow(), card);
    view.SetControlVisible(MainControl::BkControl, false);
    if (result != 1) return;

    const bool live = console_.Console().live.m_bLiveCourse;
    if (live) {
        console_.KillTimer(kClockTimer);
        console_.KillTimer(kLiveSearchTimer);
    }
    ReportLesson(false);
    if (live) console_.SetTimer(kChatDisconnectTimer, 50ms);
    ReportScheduleEnd();

    view.SetControlAttribute(MainControl::LoginPictureBtn, "normalimage", kNoPhoto);
    view.SetControlAttribute(MainControl::LoginPictureBtn, "hotimage", "Main/用户未登录-经过.png");
    view.SetControlAttribute(MainControl::LoginPictureBtn, "borderround", "0,0");
    view.SetControlAttribute(MainControl::LoginPicture, "visible", "false");
    view.SetControlAttribute(MainControl::LoginNameBtn, "text", "请登录");
    view.SetControlAttribute(MainControl::LoginNameBtn, "tooltip", "请登录");
    view.SetControlAttribute(MainControl::LoginNameBtn, "width", "60");
    view.SetControlAttribute(MainControl::LogoutBtn, "pos", "115,29,0,0");
    view.SetControlAttribute(MainControl::LogoutBtn, "visible", "false");

    crest::comm::CCommunicate* hub = console_.Hub();
    if (hub) hub->BroadcastUserLogout();
    console_.Areas().login->ReleaseLoginObject(1);
    console_.Areas().login->ResetCourseState();
    console_.Areas().login->GetLastCourseInfo();
    ComboEntry none;
    none.text = kNoClassText;
    view.SetClassEntries({none}, 0);
    if (hub) {
        std::string text;
        hub->BuildTeacherStartMessage(text);
        console_.Console().EditLogin([&](LoginFields& l) { l.m_strTeacherStart = text; });
    }
    std::string tablet;
    {
        std::lock_guard lock(console_.Classroom().tablet_mutex);
        tablet = console_.Classroom().m_strTabletAddress;
        console_.Classroom().m_strTabletAddress.clear();
        console_.Classroom().m_strPrevTabletAddress.clear();
    }
    if (!tablet.empty() && hub) hub->SendToClient(tablet, "T|MT_DISCONNECT_PAD");
    {
        std::lock_guard lock(console_.Classroom().class_state_mutex);
        console_.Classroom().m_bRollCalled = false;
    }
    RefreshTeachingPlanButton();
    LayoutQuickLinks();
}

// ---- the exit ----

void ConsoleExit::ShutdownProgram(bool confirm) {
    if (shut_down_) return;
    if (confirm &&
        console_.View().ShowPrompt(console_.ConsoleWindow(), "确定要关闭程序吗？", kQuestionIcon,
                                   "确定", "取消", kBothButtonsConfirmLit) != 1) {
        return;
    }
    shut_down_ = true;
    try {
        RunShutdownSteps();
    } catch (const std::exception& error) {
        LOG(ERROR) << "The exit sequence failed: " << error.what() << "; the program ends";
    } catch (...) {
        LOG(ERROR) << "The exit sequence failed; the program ends";
    }
    if (console_.Options().end_process) console_.Options().end_process();
}

void ConsoleExit::RunShutdownSteps() {
    MainWndView& view = console_.View();
    view.ShowConsole(false);
    LOG(INFO) << "系统退出！";
    view.RemoveTrayIcon();
    const bool logged_in = console_.Console().login.m_bLoggedIn;
    if (crest::comm::CCommunicate* hub = console_.Hub()) hub->BroadcastTeacherStop();
    if (logged_in && console_.Console().live.m_bLiveCourse)
        console_.SetTimer(kChatDisconnectTimer, 50ms);
    // No chat thread may reach the hub once it goes.
    console_.Areas().chat->DisconnectChat();
    ReportScheduleEnd();
    WriteRegString(kVersionKey, "Working", "");
    console_.Areas().messaging->DeleteInClassInfo();
    console_.Areas().messaging->StopMessaging();
    if (console_.Bindings().IsDeskpanelLoaded()) console_.Bindings().FreeDeskpanel();
    if (g_nGroupTeach == 1) console_.Bindings().UnloadViewdeck();
    console_.Areas().cast->CloseScreenCast();
    if (const auto roll_call = crest::win::FindWindowByTitle(crest::titles::kRollCall))
        crest::win::PostMessage(roll_call, crest::win::kWmClose);
    if (logged_in) ReportLesson(true);
    console_.Areas().login->ReleaseLoginObject(2);
    std::this_thread::sleep_for(console_.Options().exit_pause);
    if (!RunDirsweep()) LOG(ERROR) << "DeleteFolder : failed!";
    LOG(INFO) << "Cef Shutdown Begin!";
    console_.Bindings().ShutdownBrowser();
    LOG(INFO) << "Cef Shutdown Success!";
    console_.StopClassroom();
    WriteCommLog(std::string(44, '~'), "软件关闭！");
    if (console_.Options().shut_down_logs) {
        LOG(INFO) << "Close Glog!";
        GLog::GetInstance().Shutdown();
    }
    RemoveKeyboardFilter();
    view.CloseConsole(1);
}

}  // namespace lectern
