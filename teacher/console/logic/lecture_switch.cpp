#include "console/lecture_switch.h"

#include <glog/logging.h>

#include "comm/communicate.h"
#include "common/codec/json_text.h"
#include "common/titles/window_titles.h"
#include "console/console_messages.h"
#include "console/local_ftp_account.h"
#include "console/login_area.h"
#include "console/main_wnd_logic.h"
#include "platform/text/codepage.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/teacher_folders.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

// The value as the view gets it: through the ANSI code page and back, so a
// character that code page lacks arrives as the view would see it.
std::string ThroughAnsi(const std::string& text) {
    return crest::text::AnsiToUtf8(crest::text::Utf8ToAnsi(text));
}

std::string ProgramValue(const char* name) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, name);
}

}  // namespace

std::string BuildGroupTeachParams(MainWndLogic& console) {
    const ConsoleState& state = console.Console();
    const PlatformFields& platform = state.platform;
    const UserInfo& user = state.login.m_user;
    const CourseClassInfo& course = state.course.m_courseClass;
    crest::comm::CourseFields chosen;
    {
        std::lock_guard lock(console.Classroom().course_mutex);
        chosen = console.Classroom().course;
    }
    const LocalFtpAccount ftp = LoadLocalFtpAccount();
    const std::pair<const char*, std::string> members[] = {
        {"BaseIpPort",
         "http://" + platform.m_strWebServiceIP + ":" + platform.m_strWebServicePort + "/"},
        {"TeachIpPort", ""},
        {"PersonPanIpPort", ""},
        {"Token", user.Token},
        {"SubID", course.SubjectID},
        {"SubName", course.SubjectName},
        {"TeacherID", user.UserID},
        {"TeacherName", user.UserName},
        {"UserType", std::to_string(user.UserType)},
        {"LoginType", std::to_string(user.LoginType)},
        {"LessonID", course.CourseClassID},
        {"LessonName", course.CourseClassName},
        {"RoomID", platform.m_room.roomId},
        {"CourseNo", course.CourseNO},
        {"CourseName", course.CourseName},
        {"VersionID", course.StudyLevelID},
        {"Handle", std::to_string(console.ConsoleWindow())},
        {"ThreadID", std::to_string(console.NetThreadId())},
        {"TcpPort", std::to_string(console.Classroom().m_nTcpPort)},
        {"LocalFtpPath", platform.m_folders.DownLoad},
        {"LocalFtpIP", g_strLocalIP},
        {"LocalFtpPort", ProgramValue("FtpPort")},
        {"LocalFtpUser", ftp.user},
        {"LocalFtpPwd", ftp.password},
        {"HttpPort", ProgramValue("HttpPort")},
        {"Top", "130"},
        {"Left", "0"},
        {"Width", "1440"},
        {"Height", "770"},
        {"ClassID", chosen.m_strClassID},
        {"ClassName", chosen.m_strClassName},
        {"ClassType", !chosen.m_strClassID.empty() && !chosen.m_strClassName.empty() ? "1" : "2"},
    };
    std::string json = "{";
    for (const auto& [name, value] : members)
        json += crest::codec::JsonString(name) + ":" +
                crest::codec::JsonString(ThroughAnsi(value)) + ",";
    json += "\"StuClassInfo\":[";
    bool first = true;
    for (const crest::comm::ClassStudent& student : console.Classroom().StudentList()) {
        if (!first) json += ",";
        first = false;
        json += "{\"StudentIP\":" + crest::codec::JsonString(ThroughAnsi(student.address)) +
                ",\"StudentID\":" + crest::codec::JsonString(ThroughAnsi(student.student_id)) +
                ",\"StudentName\":" + crest::codec::JsonString(ThroughAnsi(student.student_name)) +
                ",\"IsLogin\":\"1\"}";
    }
    return json + "]}";
}

std::string MaskGroupTeachParams(const std::string& params) {
    std::string masked = params;
    for (const std::string_view name :
         {std::string_view("\"Token\":\""), std::string_view("\"LocalFtpPwd\":\"")}) {
        const auto at = masked.find(name);
        if (at == std::string::npos) continue;
        const auto begin = at + name.size();
        auto end = begin;
        while (end < masked.size() && masked[end] != '"') end += masked[end] == '\\' ? 2 : 1;
        if (end > begin) masked.replace(begin, std::min(end, masked.size()) - begin, "***");
    }
    return masked;
}

void LectureSwitch::OpenLectureScreen() {
    ShellBindings& bindings = console_.Bindings();
    ConsoleState& state = console_.Console();
    crest::comm::ClassroomState& classroom = console_.Classroom();
    // 1. The class module's desktop pen goes.
    if (const crest::win::Hwnd pen = crest::win::FindWindowByTitle(crest::titles::kDesktopPenBar))
        crest::win::PostMessage(pen, crest::win::kWmClose);

    // 2. The lesson's materials are uploaded.
    auto materials = [&] {
        std::lock_guard lock(classroom.materials_mutex);
        return classroom.m_vecMaterials;
    };
    const PlatformFields platform = state.CopyPlatform();
    const LoginFields login = state.CopyLogin();
    const std::string combo_class = state.course.m_strComboClass;
    bindings.CallUpLoadClassFile(platform.m_strWebBase, platform.m_ftpServer.Url,
                                 platform.m_ftpServer.UserName, platform.m_ftpServer.UserPwd,
                                 login.m_user.UserID, combo_class, materials());

    // 3. The lesson is recorded on the platform (a known one is not sent again).
    {
        crest::comm::CourseFields chosen;
        {
            std::lock_guard lock(classroom.course_mutex);
            chosen = classroom.course;
        }
        const LiveCourseFields live = state.CopyLive();
        CourseFields course = state.course;
        WebServer::InsertSchedule(platform.m_strWebBase, course.m_bScheduledLesson, platform.m_room,
                                  live.m_bLiveCourse, login.m_user.UserID, login.m_user.UserName,
                                  chosen.m_strSubjectID, chosen.m_strSubjectName, live.m_liveCourse,
                                  course.m_schedule, course.m_todaySchedule, course.m_courseClass);
        state.EditCourse([&](CourseFields& c) { c.m_schedule = course.m_schedule; });
    }

    // 4. The tablet gets the material list.
    crest::comm::CCommunicate* hub = console_.Hub();
    if (hub != nullptr) hub->SendGeneralFileList();

    // 5. The lecture screen, modally.
    LOG(INFO) << "打开课堂讲解界面！";
    console_.RunLectureScreen();
    LOG(INFO) << "关闭课堂讲解界面！";

    // 6. to 9. The lesson is saved and the console starts afresh.
    if (!bindings.CallSaveClass(platform.m_strWebBase, platform.m_ftpServer.Url,
                                platform.m_ftpServer.UserName, platform.m_ftpServer.UserPwd,
                                login.m_user.UserID, combo_class, platform.m_strStartTime,
                                materials())) {
        // The lesson's files lie only here now: they stay, and the teacher knows.
        const std::string folder = platform.m_folders.Dated;
        KeepTeacherFolders("the lesson of " + folder + " was not saved");
        LOG(ERROR) << "课堂保存失败，课堂文件保留在：" << folder;
        console_.View().ShowPrompt(console_.ConsoleWindow(), LessonNotSavedText(folder), kTipIcon,
                                   kKnownText, "", kSingleCentredButton);
    }
    if (auto* login_area = dynamic_cast<ConsoleLogin*>(console_.Areas().login.get()))
        login_area->GetLastCourseInfo();
    {
        std::lock_guard lock(classroom.materials_mutex);
        classroom.m_vecMaterials.clear();
        classroom.m_strShownFile.clear();
    }
    if (hub != nullptr) {
        std::string shown;
        hub->BroadcastDataShow("", "", shown);
        {
            std::lock_guard lock(classroom.class_state_mutex);
            classroom.class_state.m_strDataShowText.clear();
        }
        hub->SendGeneralFileList();
    }
}

void LectureSwitch::SelectBroadcastMode() {
    console_.Console().EditLesson([](LessonFields& l) { l.m_bGroupTeachOn = false; });
    if (g_nGroupTeach == 1) console_.Bindings().CallHideViewdeck();
    console_.View().SetControlVisible(MainControl::MMiddleLay, true);
    console_.View().SetControlVisible(MainControl::MBottomLay, true);
}

void LectureSwitch::SelectGroupTeaching() {
    console_.Console().EditLesson([](LessonFields& l) { l.m_bGroupTeachOn = true; });
    console_.View().SetControlVisible(MainControl::MMiddleLay, false);
    console_.View().SetControlVisible(MainControl::MBottomLay, false);
    ShellBindings& bindings = console_.Bindings();
    if (bindings.IsViewdeckLoaded()) {
        if (g_nGroupTeach == 1) bindings.CallShowViewdeck();
        return;
    }
    const std::string params = BuildGroupTeachParams(console_);
    LOG(INFO) << "分组教学传参：" << MaskGroupTeachParams(params);
    bindings.LoadViewdeck(params);
}

void LectureSwitch::ShowResourcePending() {
    console_.View().ShowPrompt(console_.ConsoleWindow(), "资源建设中，敬请期待！", kTipIcon,
                               kKnownText, "", 3);
}

}  // namespace lectern
