/*
 * Plain data carriers that pass between the platform calls of web_server.h and their callers.
 * Every field is a text, except the list of ListenClassInfo inside TodayCourseInfo, so times,
 * ports and flags stay as strings and nothing here checks or converts them. Some calls take a
 * record by reference to fill it, as GetServerInfo does, while InsertTeacherSetup takes one as
 * constant input. TodayCourseInfo and ScheduleInfo meet in InsertSchedule, which reads the first
 * and fills the second.
 */
#pragma once
// The records the platform's web API and REST services fill or receive. All
// texts are UTF-8.

#include <string>
#include <vector>

namespace lectern {

struct FtpServerInfo {
    std::string Url;
    std::string UserName;
    std::string UserPwd;
};

struct ClassroomFtpInfo {
    std::string url;
    std::string userName;
    std::string userPwd;
    std::string path;
};

struct CourseAttachment {
    std::string id;
    std::string name;
    std::string url;
    std::string time;
    std::string resFlag;
    std::string pathFlag;
    std::string resType;
    std::string parentId;
    std::string size;
};

// TodayCourseInfo holds these by value, so copying a course copies its whole list too.
struct ListenClassInfo {
    std::string ListenClassID;
    std::string ListenClassName;
};

struct TodayCourseInfo {
    std::string CourseID;
    std::string CourseName;
    std::string TeacherID;
    std::string TeacherName;
    std::string ClassroomID;
    std::string ClassroomName;
    std::string SubjectID;
    std::string SubjectName;
    std::string StartTime;
    std::string EndTime;
    std::string GradeID;
    std::string GradeName;
    std::string ClassID;
    std::string ClassName;
    std::string ClassType;
    std::string ControlVersion;
    std::string LiveStatus;
    std::string RoomType;
    std::string CreatedFlag;
    std::string PhotoUrl;
    std::string ServerDeployFlag;
    std::string ServerIP;
    std::vector<ListenClassInfo> ListenClass;
};

struct ServerInfo {
    std::string ServerID;
    std::string ServerNo;
    std::string ServerName;
    std::string ServerIP;
    std::string ServerPort;
    std::string VirtualDirName;
    std::string UserName;
    std::string UserPwd;
    std::string PhyPath;
    std::string MacAddr;
};

struct TeacherSetupInfo {
    std::string TeacherID;
    std::string TeacherName;
    std::string CourseName;
    std::string WIFIPassword;
    std::string TeachingSystem;
    std::string ResourceLib;
    std::string Remark;
};

// The lesson being taught, as the platform's schedule knows it.
struct ScheduleInfo {
    // InsertScheduleEndTime gets the record as a copy, so the caller has to keep the one
    // InsertSchedule filled until the lesson ends.
    std::string LessonID;
    std::string CourseName;
    std::string TeacherID;
    std::string TeacherName;
    std::string ClassroomID;
    std::string ClassroomName;
    std::string SubjectID;
    std::string SubjectName;
    std::string StartTime;
    std::string EndTime;
    std::string GradeID;
    std::string GradeName;
    std::string CourseClassID;
    std::string CourseClassName;
    std::string ScheduledFlag;  // "1" for a lesson of today's schedule, else empty
    std::string LessonKind;     // "1" scheduled, "2" live course, "3" any other lesson
};

}  // namespace lectern
