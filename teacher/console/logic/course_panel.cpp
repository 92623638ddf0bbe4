// The course, class and schedule panel of the login area.
#include <glog/logging.h>

#include "comm/communicate.h"
#include "comm/service_messages.h"
#include "console/console_messages.h"
#include "console/course_panel_rules.h"
#include "console/live_course_clock.h"
#include "console/login_area.h"
#include "console/main_wnd_logic.h"
#include "console/textbook_links.h"
#include "shell/mac_list.h"
#include "shell/registry_config.h"
#include "webservices/basic_server.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;

constexpr auto kLoginClockPeriod = 1000ms;

UserInfo EmptyUser() {
    UserInfo user;
    user.UserType = -1;
    user.UserClass = -1;
    user.LoginType = -1;
    user.CardRandom = -1;
    return user;
}

}  // namespace

void ConsoleLogin::SetCurrentClass(const std::string& id, const std::string& name,
                                   const std::string& no, const std::string& course,
                                   const std::string& subject_id, const std::string& subject_name) {
    crest::comm::ClassroomState& classroom = console_.Classroom();
    std::lock_guard lock(classroom.course_mutex);
    classroom.course.m_strClassID = id;
    classroom.course.m_strClassName = name;
    classroom.course.m_strCourseNo = no;
    classroom.course.m_strCourseName = course;
    classroom.course.m_strSubjectID = subject_id;
    classroom.course.m_strSubjectName = subject_name;
}

void ConsoleLogin::ResetCourseState() {
    ConsoleState& state = console_.Console();
    state.EditLogin([](LoginFields& login) {
        login.m_bLoggedIn = false;
        login.m_user = EmptyUser();
        login.m_bPhotoLoaded = false;
        login.m_teacherSetup = TeacherSetupInfo{};
        login.m_strLayoutSide.clear();
        login.m_strColourScheme.clear();
        login.m_strSignalPrompt.clear();
        login.m_strTeacherStart.clear();
    });
    state.EditCourse([](CourseFields& course) {
        course.m_bScheduledLesson = false;
        course.m_bClassChanged = false;
        course.m_todaySchedule = TodayScheduleInfo{};
        course.m_courseClass = CourseClassInfo{};
        course.m_schedule = ScheduleInfo{};
        course.m_strComboClass.clear();
        course.m_vecTodaySchedule.clear();
        course.m_vecSubjects.clear();
        course.m_vecCourseClasses.clear();
        course.m_vecTodayCourses.clear();
        course.m_vecAddedClasses.clear();
    });
    state.EditLive([](LiveCourseFields& live) {
        live.m_bLiveCourse = false;
        live.m_liveCourse = TodayCourseInfo{};
        live.m_nDelayCount = 0;
        live.m_bDelayDeclined = false;
    });
    crest::comm::ClassroomState& classroom = console_.Classroom();
    {
        std::lock_guard lock(classroom.course_mutex);
        classroom.course = crest::comm::CourseFields{};
    }
    {
        std::lock_guard lock(classroom.class_state_mutex);
        classroom.class_state = crest::comm::ClassStateTexts{};
    }
    {
        std::lock_guard lock(classroom.tablet_mutex);
        classroom.m_vecKnownTablets.clear();
    }
}

void ConsoleLogin::LoadCoursePanel() {
    ConsoleState& state = console_.Console();
    const PlatformFields& platform = state.platform;
    const UserInfo& user = state.login.m_user;

    // 1. The day's lessons, the subjects and the teaching classes.
    std::vector<TodayScheduleInfo> schedule;
    std::vector<SubjectInfo> subjects;
    std::vector<CourseClassInfo> classes;
    GetTodayScheduleByClassRoom(platform.m_strWebServiceIP, platform.m_strWebServicePort, "3",
                                platform.m_room.roomId, user.UserID, schedule);
    WS_UserMgr_G_GetSubjectsByUser(platform.m_strWebServiceIP, platform.m_strWebServicePort,
                                   user.Token, user.UserID, subjects);
    WS_UserMgr_G_GetCourseClassByUser(platform.m_strWebServiceIP, platform.m_strWebServicePort,
                                      user.Token, user.UserID, subjects, classes);
    state.EditCourse([&](CourseFields& course) {
        course.m_vecTodaySchedule = schedule;
        course.m_vecSubjects = subjects;
        course.m_vecCourseClasses = classes;
        if (!classes.empty()) course.m_courseClass = classes.front();
    });

    // 2. and 3. Now, by the server's clock.
    std::string server_time;
    if (!WebServer::GetServerSystemTime(platform.m_strWebBase, server_time)) {
        LOG(ERROR) << "getsystemtime FAILED!";
        return;
    }
    const auto now = ClockSeconds(server_time);
    if (!now) return;

    // 4. The timetable lesson running or about to.
    if (const auto match = FindScheduledLesson(schedule, user.UserID, *now)) {
        const TodayScheduleInfo& lesson = schedule[match->index];
        state.EditCourse([&](CourseFields& course) {
            course.m_bScheduledLesson = true;
            course.m_todaySchedule = lesson;
        });
        LOG(INFO) << "按照课程表上课！ID:" << lesson.CourseClassID
                  << " NAME:" << lesson.CourseClassName << " START:" << lesson.StartTime
                  << " END:" << lesson.EndTime << " CurrentTime:" << server_time;
    }

    // 5. A live course of this teacher.
    std::vector<TodayCourseInfo> courses;
    WebServer::GetTodayCourseByRoomID(platform.m_strWebBase, platform.m_room.roomId, user.UserID,
                                      courses);
    state.EditCourse([&](CourseFields& course) { course.m_vecTodayCourses = courses; });
    if (const auto found = FindLiveCourse(courses, user.UserID, *now)) {
        const TodayCourseInfo& live = courses[*found];
        state.EditLive([&](LiveCourseFields& l) {
            l.m_bLiveCourse = true;
            l.m_liveCourse = live;
        });
        LOG(INFO) << "直播课程！ID:" << live.ClassID << " NAME:" << live.ClassName
                  << " START:" << live.StartTime << " END:" << live.EndTime;
        console_.Areas().messaging->BeginLiveCourseWatch(server_time, kLoginClockPeriod);
    }

    // 6. and 7. "ClassCombo" and its selection.
    int listed = 0;
    const std::vector<ComboEntry> entries =
        BuildClassList(classes, schedule, courses, user.UserID, listed);
    state.EditCourse([&](CourseFields& course) { course.m_nClassItems = listed; });
    const int selected =
        ChooseClassEntry(entries, state.course.m_bScheduledLesson, state.live.m_bLiveCourse,
                         state.course.m_todaySchedule, state.live.m_liveCourse);
    console_.View().SetClassEntries(entries, selected);
    if (selected >= 0) OnClassChosen(entries[selected].text);
}

void ConsoleLogin::LoadUserCard() {
    ConsoleState& state = console_.Console();
    const UserInfo user = state.login.m_user;
    MainWndView& view = console_.View();

    // 1. The photo.
    const int index = state.login.m_nPhotoIndex + 1;
    const std::string photo =
        state.platform.m_folders.DownLoad + "/Nopic" + std::to_string(index) + ".jpg";
    const bool loaded = console_.Bindings().DownloadPhoto(user.PhotoPath, photo);
    state.EditLogin([&](LoginFields& login) {
        login.m_nPhotoIndex = index;
        login.m_bPhotoLoaded = loaded;
    });
    if (loaded) {
        view.SetControlAttribute(MainControl::LoginPictureBtn, "normalimage", photo);
        view.SetControlAttribute(MainControl::LoginPictureBtn, "hotimage", photo);
        view.SetControlAttribute(MainControl::LoginPictureBtn, "borderround", "15,15");
        view.SetControlVisible(MainControl::LoginPicture, true);
    }

    // 2. The name label and the logout button beside it.
    const std::string shown = user.UserName.empty() ? "已登录" : user.UserName;
    const NameLabel label =
        user.UserName.empty() ? NameLabel{"55", "110,29,0,0"} : NameLabelFor(user.UserName);
    view.SetControlText(MainControl::LoginNameBtn, shown);
    view.SetControlAttribute(MainControl::LoginNameBtn, "tooltip", shown);
    view.SetControlAttribute(MainControl::LoginNameBtn, "width", label.width);
    view.SetControlAttribute(MainControl::LogoutBtn, "pos", label.logout_pos);
    view.SetControlVisible(MainControl::LogoutBtn, true);

    // 3. The teacher's set-up and its display preferences.
    TeacherSetupInfo setup;
    DisplayPreferences preferences;
    switch (WebServer::LookUpTeacherSetup(state.platform.m_strWebBase, user.UserID, setup)) {
        case WebServer::TeacherSetupLookup::kFound:
            preferences = ReadRemark(setup.Remark);
            break;
        case WebServer::TeacherSetupLookup::kNone:
            setup = DefaultTeacherSetup(user.UserID, user.UserName, state.course.m_strComboClass);
            WebServer::InsertTeacherSetup(state.platform.m_strWebBase, setup);
            break;
        case WebServer::TeacherSetupLookup::kFailed:
            // The platform may well hold one: the default serves this login
            // and is not stored over it.
            LOG(ERROR) << "获取教师设置失败，使用默认设置，平台上的设置保持不变";
            setup = DefaultTeacherSetup(user.UserID, user.UserName, state.course.m_strComboClass);
            break;
    }
    state.EditLogin([&](LoginFields& login) {
        login.m_teacherSetup = setup;
        login.m_strLayoutSide = preferences.side;
        login.m_strColourScheme = preferences.colour;
        login.m_strSignalPrompt = preferences.signal;
    });

    // 4. The tablets this teacher has paired with.
    std::vector<std::string> macs;
    ReadMacsOfUser(MacListPath(), user.UserID, macs);
    crest::comm::ClassroomState& classroom = console_.Classroom();
    std::lock_guard lock(classroom.tablet_mutex);
    classroom.m_vecKnownTablets = std::move(macs);
}

void ConsoleLogin::OnClassChosen(const std::string& class_name) {
    if (class_name == kNoClassText) {
        LOG(INFO) << "当前班级名称：" << class_name << " (no class)";
        return;
    }
    ConsoleState& state = console_.Console();
    LOG(INFO) << "当前班级名称：" << class_name;
    state.EditCourse([&](CourseFields& course) { course.m_strComboClass = class_name; });
    WriteRegString(kLecternKey, "ClassName", class_name);

    // 2. The class of that name, each list overriding the one before.
    const CourseFields& course = state.course;
    bool found = false;
    for (const CourseClassInfo& c : course.m_vecCourseClasses) {
        if (c.CourseClassName != class_name) continue;
        state.EditCourse([&](CourseFields& f) { f.m_courseClass = c; });
        SetCurrentClass(c.CourseClassID, c.CourseClassName, c.CourseNO, c.CourseName, c.SubjectID,
                        c.SubjectName);
        found = true;
        break;
    }
    for (const TodayScheduleInfo& lesson : course.m_vecTodaySchedule) {
        if (lesson.CourseClassName != class_name) continue;
        state.EditCourse([&](CourseFields& f) { f.m_todaySchedule = lesson; });
        SetCurrentClass(lesson.CourseClassID, lesson.CourseClassName, lesson.CourseNO,
                        lesson.CourseName, lesson.SubjectID, lesson.SubjectName);
        found = true;
        break;
    }
    for (const TodayCourseInfo& live : course.m_vecTodayCourses) {
        if (live.ClassName != class_name) continue;
        state.EditLive([&](LiveCourseFields& l) { l.m_liveCourse = live; });
        SetCurrentClass(live.ClassID, live.ClassName, live.CourseID, live.CourseName,
                        live.SubjectID, live.SubjectName);
        found = true;
        break;
    }
    if (!found) {
        for (const ClassListItem& added : course.m_vecAddedClasses) {
            if (added.ClassName != class_name) continue;
            crest::comm::ClassroomState& classroom = console_.Classroom();
            std::lock_guard lock(classroom.course_mutex);
            classroom.course.m_strClassID = added.ClassID;
            classroom.course.m_strClassName = added.ClassName;
            classroom.course.m_strCourseNo.clear();
            classroom.course.m_strCourseName.clear();
            break;
        }
    }
    crest::comm::CourseFields current;
    {
        std::lock_guard lock(console_.Classroom().course_mutex);
        current = console_.Classroom().course;
    }
    LOG(INFO) << "当前班级名称：" << current.m_strClassName << " && 当前班级ID："
              << current.m_strClassID;

    // 4. The previous lesson and the textbook links.
    GetLastCourseInfo();
    SetTextbookLinks();

    // 5. The teacher-start text, sent where the platform exchanges it.
    if (crest::comm::CCommunicate* hub = console_.Hub()) {
        std::string text;
        hub->BuildTeacherStartMessage(text);
        state.EditLogin([&](LoginFields& login) { login.m_strTeacherStart = text; });
        if (crest::comm::ExchangesTeacherStart(state.platform.m_nServerVersion))
            hub->SendServiceMessage(crest::comm::kTeacherCode, text);
    }

    // 6. The in-class information.
    console_.StartInClassInfoThread();

    // 7. The group-teaching view hears of the class.
    const UserInfo& user = state.login.m_user;
    const bool course_less = current.m_strCourseNo.empty() && current.m_strCourseName.empty();
    console_.Bindings().CallNotifyToViewdeck(
        std::string("ClassInfoUpdate|") + (course_less ? "1" : "2") + "|" + current.m_strClassID +
        "|" + current.m_strClassName + "|" + current.m_strCourseNo + "|" + current.m_strCourseName +
        "|" + user.Token + "|" + user.UserID + "|" + user.UserName);
}

void ConsoleLogin::GetLastCourseInfo() {
    LOG(INFO) << "开始调用 GetLastCourseInfo ";
    const ConsoleState& state = console_.Console();
    std::string name, content, time, fourth;
    const bool got =
        state.login.m_bLoggedIn && console_.Bindings().CallGetSaveClassInfo(
                                       state.platform.m_strWebBase, state.login.m_user.UserID,
                                       state.course.m_strComboClass, name, content, time, fourth);
    const bool shown = got && !name.empty() && !content.empty() && !time.empty();
    MainWndView& view = console_.View();
    view.SetControlText(MainControl::LastCourseName, name);
    view.SetControlText(MainControl::LastCourseContent, content);
    view.SetControlText(MainControl::LastCourseTime, time);
    for (MainControl label :
         {MainControl::LastCourseName, MainControl::LastCourseContent, MainControl::LastCourseTime})
        view.SetControlVisible(label, shown);
    view.SetControlVisible(MainControl::NoCourseMsg, !shown);
    view.SetControlAttribute(MainControl::LastCourseBtn, "enabled", shown ? "true" : "false");
    if (shown) {
        LOG(INFO) << "获取上一堂课信息成功！";
    } else {
        LOG(INFO) << "获取上一堂课信息失败！";
    }
}

void ConsoleLogin::SetTextbookLinks() {
    const ConsoleState& state = console_.Console();
    if (!state.login.m_bLoggedIn) return;
    const auto sites = LoadTextbookSites(state.platform.m_strSchoolLevel);
    MainWndView& view = console_.View();
    for (int n = 0; n < 4; ++n) {
        const MainControl button = kTextbookButtons[n];
        // Only the links the school set are shown, each with its label.
        const bool set = !sites[n].url.empty();
        view.SetControlVisible(button, set);
        if (!set) continue;
        view.SetControlAttribute(button, "normalimage", TextbookPicture(n));
        view.SetControlAttribute(button, "text", sites[n].label);
        view.SetControlAttribute(button, "tooltip", sites[n].label);
        view.SetControlAttribute(button, "userdata", sites[n].url);
    }
}

}  // namespace lectern
