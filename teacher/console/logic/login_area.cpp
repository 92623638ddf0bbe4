// The login and the user's identity.
#include "console/login_area.h"

#include <glog/logging.h>

#include "comm/communicate.h"
#include "common/log/mask.h"
#include "console/console_messages.h"
#include "console/login_rules.h"
#include "console/main_wnd_logic.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "webservices/basic_server.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

constexpr int kFailureIcon = 4;
constexpr int kCancelLit = 2;

}  // namespace

ConsoleLogin::ConsoleLogin(MainWndLogic& console) : console_(console) {}

ConsoleLogin::~ConsoleLogin() = default;

bool ConsoleLogin::CheckLoggedIn() {
    if (console_.Console().login.m_bLoggedIn) return true;
    console_.View().ShowPrompt(console_.ConsoleWindow(), "请先登录！", kTipIcon, kKnownText,
                               kKnownText, kSingleCentredButton);
    return false;
}

void ConsoleLogin::FillUserFromComponent(UserInfo& user) {
    COnlineUserDriver& c = *online_user_;
    user.UserID = c.UserID();
    user.UserName = c.UserName();
    user.Gender = c.Gender();
    user.GradeID = c.GradeID();
    user.GradeName = c.GradeName();
    user.GroupID = c.GroupID();
    user.GroupName = c.GroupName();
    user.UserType = c.UserType();
    user.UserClass = c.UserClass();
    user.PhotoPath = c.PhotoPath();
    user.PreLoginTime = c.PreLoginTime();
    user.PreLoginIP = c.PreLoginIP();
    user.ShortName = c.ShortName();
    user.Sign = c.Sign();
    user.SchoolID = c.SchoolID();
    user.UpdateTime = c.UpdateTime();
    user.Token = c.Token();
    user.SubjectIDs = c.SubjectIDs();
    user.SubjectNames = c.SubjectNames();
    user.LoginInfo = c.LoginInfo();
    user.LoginType = c.LoginType();
    user.CardRandom = c.CardRandom();
}

void ConsoleLogin::LoginTeacher() {
    // 1. A new object for this login (the object of a failed one goes).
    online_user_ = std::make_unique<COnlineUserDriver>();
    if (!online_user_->CreateDispatch(kOnlineUserProgId)) return;

    // 2. The platform's login server.
    const PlatformFields& platform = console_.Console().platform;
    std::string login_server;
    if (!GetLoginServer(platform.m_strWebServiceIP, platform.m_strWebServicePort, login_server))
        return;

    // 3. to 5.
    const Edition& edition = CurrentEdition();
    std::string address = "http://" + login_server + "/";
    std::string system_id = edition.system_id;
    std::string title = edition.login_title;
    UserInfo user;
    bool logged_in = false;
    if (online_user_->InitDLL(address, system_id, title)) {
        if (online_user_->OnlineUserCheck()) {
            const std::string token = online_user_->Token();
            crest::log::AddSecretValue(token);
            if (!WS_UserMgr_G_GetUserInfo(platform.m_strWebServiceIP, platform.m_strWebServicePort,
                                          token, edition.system_id, user)) {
                console_.View().ShowPrompt(console_.ConsoleWindow(), "获取用户登录信息失败！",
                                           kFailureIcon, "取消操作", "重新操作", kCancelLit);
                LOG(ERROR) << "自动登录：FAILED!";
                return;
            }
            LOG(INFO) << "自动登录：SUCCESS!";
            logged_in = true;
        } else {
            std::string kinds = ExtraLoginKinds(
                ReadRegString(crest::registry::Root::kLocalMachine, 0, kLoginKey, "LoginKind"));
            std::int16_t login_type = 1;
            if (!online_user_->DoLogin(login_type, kinds)) {
                LOG(ERROR) << "控件登录：FAILED!";
                return;
            }
            FillUserFromComponent(user);
            crest::log::AddSecretValue(user.Token);
            LOG(INFO) << "控件登录：SUCCESS!";
            LOG(INFO) << "控件登录用户信息："
                      << " UserID:" << user.UserID << " UserName:" << user.UserName
                      << " Gender:" << user.Gender << " GradeID:" << user.GradeID
                      << " GradeName:" << user.GradeName << " GroupID:" << user.GroupID
                      << " GroupName:" << user.GroupName << " UserType:" << user.UserType
                      << " UserClass:" << user.UserClass << " PhotoPath:" << user.PhotoPath
                      << " PreLoginTime:" << user.PreLoginTime << " PreLoginIP:" << user.PreLoginIP
                      << " ShortName:" << user.ShortName << " Sign:" << user.Sign
                      << " SchoolID:" << user.SchoolID << " UpdateTime:" << user.UpdateTime
                      << " SubjectIDs:" << user.SubjectIDs << " SubjectNames:" << user.SubjectNames
                      << " LoginInfo:" << user.LoginInfo << " LoginType:" << user.LoginType
                      << " CardRandom:" << user.CardRandom;
            logged_in = true;
        }
    }

    // 7. The console comes to the front.
    console_.View().BringToFront();
    if (!logged_in) return;
    console_.Console().EditLogin([&](LoginFields& login) {
        login.m_bLoggedIn = true;
        login.m_user = user;
    });
    {
        crest::comm::ClassroomState& classroom = console_.Classroom();
        std::lock_guard lock(classroom.course_mutex);
        classroom.course.UserID = user.UserID;
        classroom.course.UserName = user.UserName;
        classroom.course.Token = user.Token;
    }
    AfterLogin();
}

bool ConsoleLogin::ReleaseLoginObject(int mode) {
    if (!online_user_) return true;
    const int user_type = console_.Console().login.m_user.UserType;
    if (mode == 1 || (mode == 2 && !IsAdministrator(user_type))) online_user_->Logout();
    online_user_->ReleaseDispatch();
    online_user_.reset();
    return true;
}

void ConsoleLogin::AfterLogin() {
    ConsoleState& state = console_.Console();
    // 1. Students may not use the console.
    if (state.login.m_user.UserType == kStudentUserType) {
        ReleaseLoginObject(1);
        ResetCourseState();
        console_.View().ShowPrompt(console_.ConsoleWindow(), "学生账号无使用权限！", kTipIcon,
                                   kKnownText, kKnownText, kSingleCentredButton);
        return;
    }
    // 2. A refused identity ends the program; nothing more is loaded for it.
    if (!CheckUserIdentity()) return;
    // 3. and 4.
    LoadCoursePanel();
    LoadUserCard();
    // 5. The teacher-start text.
    if (crest::comm::CCommunicate* hub = console_.Hub()) {
        std::string text;
        hub->BuildTeacherStartMessage(text);
        state.EditLogin([&](LoginFields& login) { login.m_strTeacherStart = text; });
    }
    // 6. The login and the lesson to the teaching-event reporter.
    const UserInfo& user = state.login.m_user;
    if (CBigData* big_data = console_.BigData()) {
        big_data->RecordLoginEvent(1, user.UserID, user.SchoolID);
        std::string subject_id;
        {
            std::lock_guard lock(console_.Classroom().course_mutex);
            subject_id = console_.Classroom().course.m_strSubjectID;
        }
        big_data->RecordTeachEvent(1, user.UserID, state.course.m_todaySchedule.ScheduleID,
                                   user.SchoolID, subject_id, state.platform.m_room.roomId,
                                   state.course.m_courseClass.CourseClassID, "1");
    }
    // 7. The classroom's FTP account.
    ClassroomFtpInfo ftp = state.login.m_classroomFtp;
    if (WebServer::GetClassroomFtpInfo(state.platform.m_strWebBase, state.platform.m_room.roomId,
                                       state.platform.m_room.roomName, ftp)) {
        crest::log::AddSecretValue(ftp.userPwd);
        state.EditLogin([&](LoginFields& login) { login.m_classroomFtp = ftp; });
    } else {
        LOG(ERROR) << "获取FTP服务器信息失败！";
    }
}

bool ConsoleLogin::CheckUserIdentity() {
    const ConsoleState& state = console_.Console();
    const UserInfo& user = state.login.m_user;
    // A start from the web page had its token checked before the first
    // window (the start-up's own identity check): it is not asked again.
    if (!g_strWebToken.empty() || !state.platform.m_bTokenLogin || user.UserID.empty()) return true;
    const Edition& edition = CurrentEdition();
    bool allowed = false;
    WebServer::GetTokenIdentity(state.platform.m_strWebBase, user.Token, edition.identity_module,
                                edition.system_id, allowed);
    if (allowed || IsAdministrator(user.UserType)) return true;

    crest::win::Hwnd console = crest::win::FindWindowByTitle(edition.console_title);
    if (console == 0) console = console_.ConsoleWindow();
    console_.View().ShowPrompt(console, "您当前身份没有权限使用本系统，请联系管理员！", kTipIcon,
                               kKnownText, kKnownText, kSingleCentredButton);
    ReleaseLoginObject(1);
    crest::win::PostMessage(console, crest::comm::WM_EXIT_PROGRAM_MSG);
    return false;
}

}  // namespace lectern
