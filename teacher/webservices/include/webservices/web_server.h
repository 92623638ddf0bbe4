#pragma once
// The platform's JSON interfaces: the web API (handlers under
// "Orbhall/WebApi/", through CHttpService, answers {"error":..,"data":..}) and
// the REST services (paths under "api/", through the libcurl request
// functions, answers {"code":..,"message":..,"data":..}).
//
// `base` is the platform base address (the "D00" service address of
// GetSubSystemServerInfo, ending in "/"). Every call is synchronous on the
// caller's thread, never throws and never shows a window; it logs its URL and
// the answer to the main log with tokens and passwords masked. Every query
// value is percent-encoded (UTF-8 for the classroom FTP query, else the ANSI
// code page); JSON bodies are compact UTF-8 without line breaks.

#include <string>
#include <vector>

#include "webservices/basic_records.h"
#include "webservices/web_records.h"

namespace lectern::WebServer {

// ---- settings, course and server queries ----

// The server's time, the text of "data".
bool GetServerSystemTime(std::string base, std::string& time);

// The first FTP server of "data"; the record is unchanged when there is none.
void GetFtpServerInfo(std::string base, FtpServerInfo& ftp);

// Today's courses of the room that belong to `teacher_id` (compared without
// regard to case). -1 when the platform cannot be asked or answers no JSON,
// 0 for "error" "1" (with an empty list), else the value of "error".
int GetTodayCourseByRoomID(std::string base, std::string room_id, std::string teacher_id,
                           std::vector<TodayCourseInfo>& courses);

// The first server of the given kind ("ZmqSend", "ZmqReceive").
bool GetServerInfo(std::string base, std::string kind, ServerInfo& server);

// Stores the teacher's classroom settings (not the teacher's name). -1 when
// the platform cannot be asked or answers no JSON, else the value of "error".
int InsertTeacherSetup(std::string base, const TeacherSetupInfo& setup);

// True when the platform holds a set-up for the teacher (copied into `setup`).
bool GetTeacherSetup(std::string base, std::string teacher_id, TeacherSetupInfo& setup);

// The same, telling "none stored" (an answer whose "data" is an array with
// no element) from a failed call (the platform not reached, an answer that
// is not JSON, or "data" that is no list of set-ups): only the first may be
// answered by storing a default.
enum class TeacherSetupLookup { kFound, kNone, kFailed };
TeacherSetupLookup LookUpTeacherSetup(std::string base, std::string teacher_id,
                                      TeacherSetupInfo& setup);

// The platform's package version; unchanged on failure (callers start at 5101).
bool GetPackageVersion(std::string base, int& version);

// The classroom's FTP share for today. An empty classroom id fails at once.
bool GetClassroomFtpInfo(std::string base, std::string classroom_id, std::string classroom_name,
                         ClassroomFtpInfo& ftp);

// The attachments of a lesson (the list is emptied first).
bool GetCourseAttachments(std::string base, std::string lesson_id, std::string classroom_id,
                          std::vector<CourseAttachment>& attachments);

// Adds an attachment to a lesson; true when the platform's "data" is true.
bool AddCourseAttachment(std::string base, std::string name, std::string url, std::string time,
                         std::string res_type, std::string parent_id, std::string size,
                         std::string teacher_id, std::string teacher_name,
                         std::string classroom_id);

// ---- course and live-classroom calls ----

// The chat server's address, stored from "data" whatever the result. 0 on
// success, the value of "error", or -1.
int GetOpenfireServerInfo(std::string base, std::string& chat_server);

// True when the platform's "data" is the text "True".
bool IsCourseExist(std::string base, std::string course_id);

// Extends a live course by four minutes: `end_time` ("date HH:MM[:SS]") is
// moved and written back, then sent. True when "data" is the text "True".
bool AlterEndTime(std::string base, std::string course_id, std::string& end_time);

// Fills `schedule` for the lesson being opened and registers it when the
// platform does not know it yet. 0 on success or when nothing was to be sent,
// the value of "error", or -1.
int InsertSchedule(std::string base, bool scheduled_lesson, const RoomInfo& room, bool live_course,
                   std::string user_id, std::string user_name, std::string subject_id,
                   std::string subject_name, const TodayCourseInfo& live, ScheduleInfo& schedule,
                   const TodayScheduleInfo& lesson, const CourseClassInfo& course_class);

// Ends a lesson that InsertSchedule registered. -1 when not sent (not logged
// in, a scheduled lesson or a live course, no lesson id) or on failure.
int InsertScheduleEndTime(std::string base, bool logged_in, bool scheduled_lesson, bool live_course,
                          ScheduleInfo schedule);

// Whether any identity of the token's user is a preset one.
bool GetTokenIdentity(std::string base, std::string token, std::string module_id,
                      std::string sys_id, bool& preset);

// The platform's record of the classroom that is teaching now.
struct OnlineCourseInfo {
    std::string TeacherIP;
    std::string TeacherPort;
    std::string TeacherID;
    std::string TeacherName;
    std::string TeacherPhotoPath;
    std::string ClassName;
    std::string ClassID;
    std::string ClassType;
    std::string FTPIP;
    std::string FTPPort;
    std::string FTPUser;
    std::string FTPPwd;
    std::string FtpPath;
    std::string Flag;
    std::string HttpPort;
    std::string RoomName;
    std::string StartTime;
    std::string PadCode;
};

// Both send only for a package version of 5302 or more, except 6300.
bool InsertOnlineCourse(std::string base, int package_version, const OnlineCourseInfo& course);
bool DeleteOnlineCourse(std::string base, int package_version, std::string teacher_ip);

}  // namespace lectern::WebServer
