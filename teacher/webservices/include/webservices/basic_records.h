/*
 * Plain value types without methods, which the calls in basic_server.h fill through reference
 * arguments. Ids tie them together: a SubjectID leads from a class or lesson to its subject, and a
 * CourseClassID from a student to the teaching class.
 */
#pragma once
// The records the platform's base services fill: the logged-in user, this
// PC's classroom, today's schedule, the teacher's classes and subjects, and
// students. All texts are UTF-8; a new record has empty texts and zero numbers.

#include <cstdint>
#include <string>
#include <vector>

namespace lectern {

// Filled by WS_UserMgr_G_GetUserInfo. A failed call keeps the earlier values, so check its result
// before trusting a reused record.
struct UserInfo {
    std::string UserID;
    std::string UserName;
    std::string Gender;
    std::string GradeID;
    std::string GradeName;
    std::string GroupID;
    std::string GroupName;
    // The initialisers matter: without them a default-made record would hold indeterminate
    // numbers, while the strings start empty anyway.
    std::int32_t UserType = 0;
    std::int32_t UserClass = 0;
    std::string PhotoPath;
    std::string PreLoginTime;
    std::string PreLoginIP;
    std::string ShortName;
    std::string Sign;
    std::string SchoolID;
    std::string UpdateTime;
    std::string Token;
    std::string SubjectIDs;
    std::string SubjectNames;
    std::string LoginInfo;
    std::int16_t LoginType = 0;
    std::int16_t CardRandom = 0;
};

// The lookup by MAC address empties the record first, and a roomId that is not empty marks a found
// room.
struct RoomInfo {
    std::string roomId;
    std::string roomName;
    std::string electricType;
    std::string roomVersion;
    std::vector<std::string> recordServerIp;
    // This pair is text, the form in which SwitchSignalSource takes the central control's address.
    std::string centralIp;
    std::string centralPort;
};

struct TodayScheduleInfo {
    std::string ClassDate;
    std::string StartTime;
    std::string EndTime;
    // Stored in lower case by GetTodayScheduleByClassRoom, so "AB12" becomes "ab12"; fold case
    // before comparing it with another id.
    std::string TeacherID;
    std::string TeacherName;
    std::string TeacherPhoto;
    std::string CourseClassID;
    std::string CourseClassName;
    std::string CourseNO;
    std::string CourseName;
    std::string SubjectID;
    std::string SubjectName;
    std::string ScheduleID;
    std::string GradeID;
    std::string GradeName;
    std::string ClassHourNO;
    std::string ClassHourName;
    std::string ScheduleState;
    std::string ClassID;
    std::string ClassName;
};

struct CourseClassInfo {
    std::string CourseClassID;
    std::string CourseClassName;
    std::string CourseNO;
    std::string CourseName;
    std::string TeacherID;
    std::string TeacherName;
    std::string UpdateTime;
    std::string GlobalGrade;
    std::string SubjectID;
    // Looked up by SubjectID in the subject list handed to the call, so fetch the subjects before
    // the classes.
    std::string SubjectName;
    std::string StudyLevelID;
    std::string StudyLevelName;
};

struct SubjectInfo {
    std::string SubjectID;
    std::string SubjectName;
};

// Holds a single student; if an answer lists several, the last one stands.
struct StudentInfo {
    std::string UserID;
    std::string ShortName;
    std::string UserName;
    std::string GradeID;
    std::string GradeName;
    std::string ClassID;
    std::string ClassName;
    std::string ClassNameQM;
    std::string UserClass;
    std::string Gender;
    std::string Email;
    std::string Telephone;
    std::string PhotoPath;
    std::string Sign;
    std::string QQ;
    std::string Weibo;
    std::string Weixin;
    std::string Renren;
    std::string SchoolID;
    std::string UpdateTime;
};

// One entry of a list that WS_UserMgr_G_GetCourseStudents replaces rather than extends.
struct CourseStudentInfo {
    std::string UserID;
    std::string UserName;
    std::string Gender;
    std::string PhotoPath;
    std::string ClassIDQM;
    std::string ClassNameQM;
    std::string CourseClassID;
    std::string CourseClassName;
    std::string UpdateTime;
};

}  // namespace lectern
