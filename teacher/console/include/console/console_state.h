#pragma once
// The console's members that several parts of the teacher program read and
// write: the platform's addresses and records, the login, the course panel,
// the live course and the lesson. The classroom fields that the hub shares
// (tablet, class-state texts, roll-call flag, materials, the current class,
// the TCP port) are the hub's ClassroomState, and the lists of the lesson's
// and the roll call's students belong there with them.
//
// Each group names its mutex. The rule for every group: it is written on the
// console's (UI) thread only, under its mutex; the UI thread reads it without
// the lock; any other thread takes a copy under the mutex (the Copy helpers)
// and never keeps a reference. Workers are handed such copies when they
// start. No two of these mutexes are ever held at once, and none is held
// while calling out of the console.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "shell/teacher_folders.h"
#include "webservices/basic_records.h"
#include "webservices/web_records.h"

namespace lectern {

// One class of "ClassCombo": the course-class id and name, the course
// number and name, the subject id and name.
struct ClassListItem {
    std::string ClassID;
    std::string ClassName;
    std::string CourseNO;
    std::string CourseName;
    std::string SubjectID;
    std::string SubjectName;
};

// Written by the service start-up (the classroom record again by the device
// management's timer).
struct PlatformFields {
    std::string m_strWebServiceIP;    // the registry's platform address
    std::string m_strWebServicePort;  // and port
    std::string m_strWebBase;         // base of the web calls ("D00" service address)
    std::string m_strSchoolLevel = "0";
    FtpServerInfo m_ftpServer;
    RoomInfo m_room;
    // The classroom-management address that the classroom-record fetch
    // returns; the signal switch sends there.
    std::string m_strRoomService;
    std::string m_strZmqSend;     // "tcp://" address ":" port, or empty
    std::string m_strZmqReceive;  // the same
    int m_nServerVersion = 5101;  // the platform's package version
    bool m_bTokenLogin = false;   // the platform is newer than 5300
    std::string m_strStartTime;   // "%d-%02d-%02d %02d:%02d:%02d" of the start
    TeacherFolders m_folders;
};

// The logged-in user and what the login brings with it.
struct LoginFields {
    bool m_bLoggedIn = false;
    UserInfo m_user;
    bool m_bPhotoLoaded = false;
    int m_nPhotoIndex = 0;  // the photo's file is "%s\\Nopic%d.jpg" in DownLoad
    TeacherSetupInfo m_teacherSetup;
    ClassroomFtpInfo m_classroomFtp;
    std::string m_strTeacherStart;  // the teacher-start text for the messaging service
    // Display preferences of the teacher set-up.
    std::string m_strLayoutSide = "2";    // "2" right, else left
    std::string m_strColourScheme = "4";  // "1" to "4"
    std::string m_strSignalPrompt = "1";  // "1" ask before the laptop switch, "2" don't
};

// Today's course, class and schedule panel.
struct CourseFields {
    bool m_bScheduledLesson = false;
    std::vector<CourseClassInfo> m_vecCourseClasses;
    std::vector<TodayScheduleInfo> m_vecTodaySchedule;
    std::vector<SubjectInfo> m_vecSubjects;
    std::vector<ClassListItem> m_vecAddedClasses;  // classes added by "ChangeClass"
    TodayScheduleInfo m_todaySchedule;
    CourseClassInfo m_courseClass;
    std::string m_strComboClass;  // the class name chosen in "ClassCombo"
    int m_nClassItems = 0;        // entries now in "ClassCombo"
    std::vector<TodayCourseInfo> m_vecTodayCourses;
    ScheduleInfo m_schedule;
    bool m_bClassChanged = false;  // the class was changed from a tool window
};

// The live course and the clock that watches it.
struct LiveCourseFields {
    bool m_bLiveCourse = false;
    TodayCourseInfo m_liveCourse;
    int m_nClockTicks = 0;
    int m_nCourseCheckTicks = 0;
    int m_nDelayCount = 0;
    int m_nLiveWaitTries = 0;
    std::string m_strClock;  // "date hh:mm:ss"
    bool m_bDelayDeclined = false;
    bool m_bChatConnected = false;
};

// The lesson being taught and the console's modes.
struct LessonFields {
    std::vector<std::pair<std::string, std::string>> m_vecExtraPoints;  // (student, points)
    int m_nSignalMode = 1;         // 1 display device, 2 laptop
    bool m_bGroupTeachOn = false;  // the group-teaching option is selected
    bool m_bScreenCastShown = false;
    int m_nPremiumState = 0;      // 0 none, 1 started, 2 stopped
    std::string m_strSourceName;  // the material source opened last
};

struct ConsoleState {
    mutable std::mutex platform_mutex;
    PlatformFields platform;  // guarded by platform_mutex

    mutable std::mutex login_mutex;
    LoginFields login;  // guarded by login_mutex

    mutable std::mutex course_mutex;
    CourseFields course;  // guarded by course_mutex

    mutable std::mutex live_mutex;
    LiveCourseFields live;  // guarded by live_mutex

    mutable std::mutex lesson_mutex;
    LessonFields lesson;  // guarded by lesson_mutex

    // Copies for other threads.
    PlatformFields CopyPlatform() const {
        std::lock_guard lock(platform_mutex);
        return platform;
    }
    LoginFields CopyLogin() const {
        std::lock_guard lock(login_mutex);
        return login;
    }
    CourseFields CopyCourse() const {
        std::lock_guard lock(course_mutex);
        return course;
    }
    LiveCourseFields CopyLive() const {
        std::lock_guard lock(live_mutex);
        return live;
    }
    LessonFields CopyLesson() const {
        std::lock_guard lock(lesson_mutex);
        return lesson;
    }

    // Writes on the UI thread: `edit` changes the group under its mutex.
    template <class Edit>
    void EditPlatform(Edit&& edit) {
        std::lock_guard lock(platform_mutex);
        edit(platform);
    }
    template <class Edit>
    void EditLogin(Edit&& edit) {
        std::lock_guard lock(login_mutex);
        edit(login);
    }
    template <class Edit>
    void EditCourse(Edit&& edit) {
        std::lock_guard lock(course_mutex);
        edit(course);
    }
    template <class Edit>
    void EditLive(Edit&& edit) {
        std::lock_guard lock(live_mutex);
        edit(live);
    }
    template <class Edit>
    void EditLesson(Edit&& edit) {
        std::lock_guard lock(lesson_mutex);
        edit(lesson);
    }
};

}  // namespace lectern
