// The web API's course calls: chat server, live-course checks and the
// registration of lessons that are not in today's schedule.
#include <cstdio>
#include <random>

#include "base/text_helpers.h"
#include "common/http/url_codec.h"
#include "guarded_call.h"
#include "json_answer.h"
#include "platform/text/codepage.h"
#include "platform_get.h"
#include "rest_call.h"
#include "web_log.h"
#include "webservices/query_value.h"
#include "webservices/web_server.h"

namespace lectern::WebServer {
namespace {

// Stands in for a missing course name in InsertSchedule, so the platform does not receive an empty
// one.
constexpr const char* kDefaultCourseName = "Corvel讲课1班";

std::optional<WebApiAnswer> Ask(const std::string& url, const char* label, const char* address,
                                const char* answer, bool stop_on_failure, bool* failed = nullptr) {
    std::string body;
    const int code =
        PlatformGet(url, {std::string(label) + address, std::string(label) + answer, ""}, body);
    if (failed != nullptr) *failed = code != 0;
    if (code != 0 && stop_on_failure) return std::nullopt;
    return ParseJsonObject(body);
}

// Exact match on the JSON text "True": the boolean true, the text "true" and a missing member all
// give false.
bool DataIsTrueText(const std::optional<Json::Value>& answer) {
    if (!answer) return false;
    const Json::Value& data = (*answer)["data"];
    return data.isString() && data.asString() == "True";
}

// "%08X%04X%04x" of the first three fields of a new random identifier.
std::string NewLessonId() {
    // One generator per thread, seeded once on that thread's first use, so concurrent calls share
    // no state and need no lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    // The 64 bits are cut into 32, 16 and 16. For 0x0123456789ABCDEF the text is 0123456789ABcdef:
    // 16 characters, the last four in lower case.
    const std::uint64_t bits = engine();
    char text[24];
    std::snprintf(text, sizeof(text), "%08X%04X%04x", static_cast<unsigned>(bits >> 32),
                  static_cast<unsigned>((bits >> 16) & 0xFFFF),
                  static_cast<unsigned>(bits & 0xFFFF));
    return text;
}

// Builds the parameter of InsertSchedule. The fields have no names in it, so their position is
// their meaning: keep the order. An empty field still leaves its place between two bars, which
// gives 15 bars for the 16 fields.
std::string JoinSchedule(const ScheduleInfo& s) {
    const std::string* fields[] = {
        &s.LessonID,      &s.CourseName,      &s.TeacherID,     &s.TeacherName,
        &s.ClassroomID,   &s.ClassroomName,   &s.SubjectID,     &s.SubjectName,
        &s.StartTime,     &s.EndTime,         &s.GradeID,       &s.GradeName,
        &s.CourseClassID, &s.CourseClassName, &s.ScheduledFlag, &s.LessonKind};
    std::string joined = *fields[0];
    for (std::size_t i = 1; i < std::size(fields); ++i) joined += "|" + *fields[i];
    return joined;
}

}  // namespace

// Returns the platform's own error number, 0 for success, or -1 when no usable answer came back.
int GetOpenfireServerInfo(std::string base, std::string& chat_server) {
    return Guarded("GetOpenfireServerInfo", -1, [&] {
        const std::string url =
            base + "Orbhall/WebApi/Server.ashx?method=GetOpenfireServerInfo&params=Openfire";
        bool failed = false;
        const auto answer =
            Ask(url, "GetOpenfireServerInfo", "访问地址：", "返回值：", true, &failed);
        if (failed || !answer) return -1;
        std::string error;
        std::string data;
        // Both members are read into locals first, so chat_server keeps its old value unless both
        // can be read.
        if (!JsonText(*answer, "error", error) || !JsonText(*answer, "data", data)) return -1;
        const int result = LeadingInt(error);
        // Set before the error number is judged, so a non-zero result can come with a changed
        // chat_server.
        chat_server = data;
        if (result != 0) WebLogError("获取Openfire服务器的信息：失败！");
        return result;
    });
}

// False covers both a course that does not exist and an answer that could not be read.
bool IsCourseExist(std::string base, std::string course_id) {
    return Guarded("IsCourseExist", false, [&] {
        const std::string url = base + "Orbhall/WebApi/Course.ashx?method=IsCourseExist&params=" +
                                EncodeQueryValue(course_id);
        return DataIsTrueText(Ask(url, "IsCourseExist", "访问地址：", "返回值：", false));
    });
}

// Moves the end of a live course four minutes on and reports it to the platform. end_time is input
// and output: it already holds the new time when the request goes out, and keeps it if the request
// fails, so a repeated call adds another four minutes.
bool AlterEndTime(std::string base, std::string course_id, std::string& end_time) {
    return Guarded("alterendtime", false, [&] {
        const auto pieces = SplitString(end_time, ' ');
        // Expects a day and a clock time with one space between them. Text of another shape is
        // sent on unchanged.
        if (pieces.size() == 2) {
            const auto clock = SplitString(pieces[1], ':');
            if (clock.size() >= 2) {
                int hours = LeadingInt(clock[0]);
                // At most one hour is carried over: 10:58:30 becomes 10 and 62, then 11:02:00. The
                // seconds are dropped.
                int minutes = LeadingInt(clock[1]) + 4;
                if (minutes >= 60) {
                    minutes -= 60;
                    hours += 1;
                }
                char text[32];
                std::snprintf(text, sizeof(text), "%02d:%02d:00", hours, minutes);
                end_time = pieces[0] + " " + text;
            }
        }
        // Course ID and end time share one parameter, and the bar between them is encoded together
        // with them.
        const std::string url = base + "Orbhall/WebApi/Course.ashx?method=alterendtime&params=" +
                                EncodeQueryValue(course_id + "|" + end_time);
        return DataIsTrueText(
            Ask(url, "alterendtime", "访问地址(直播延时)：", "返回值(直播延时)：", false));
    });
}

// Fills schedule for the lesson about to start and registers it when the platform does not know it
// yet. schedule is completed in either case, also when no request is needed or the request fails,
// so the caller can go on with it.
int InsertSchedule(std::string base, bool scheduled_lesson, const RoomInfo& room, bool live_course,
                   std::string user_id, std::string user_name, std::string subject_id,
                   std::string subject_name, const TodayCourseInfo& live, ScheduleInfo& schedule,
                   const TodayScheduleInfo& lesson, const CourseClassInfo& course_class) {
    return Guarded("InsertSchedule", -1, [&] {
        ScheduleInfo& s = schedule;
        // A scheduled lesson overwrites each field, LessonID included. The lesson's times come
        // without seconds, so ":00" is added to get the full form.
        if (scheduled_lesson) {
            s.LessonID = lesson.ScheduleID;
            s.CourseName = lesson.CourseName;
            s.TeacherID = lesson.TeacherID;
            s.TeacherName = lesson.TeacherName;
            s.ClassroomID = room.roomId;
            s.ClassroomName = room.roomName;
            s.SubjectID = lesson.SubjectID;
            s.SubjectName = lesson.SubjectName;
            s.StartTime = lesson.ClassDate + " " + lesson.StartTime + ":00";
            s.EndTime = lesson.ClassDate + " " + lesson.EndTime + ":00";
            s.GradeID = lesson.GradeID;
            s.GradeName = lesson.GradeName;
            s.CourseClassID = lesson.CourseClassID;
            s.CourseClassName = lesson.CourseClassName;
            s.ScheduledFlag = "1";
            s.LessonKind = "1";
        } else {
            // An ID that is already there is kept, so a second call with the same schedule refers
            // to the same lesson. Otherwise the live course's ID is taken, and a random one only
            // when that is empty as well.
            if (s.LessonID.empty())
                s.LessonID = live.CourseID.empty() ? NewLessonId() : live.CourseID;
            s.CourseName = course_class.CourseClassName;
            s.TeacherID = user_id;
            s.TeacherName = user_name;
            s.ClassroomID = room.roomId;
            s.ClassroomName = room.roomName;
            s.SubjectID = subject_id;
            s.SubjectName = subject_name;
            // Cleared on purpose, since schedule may still hold the times and the grade of an
            // earlier lesson.
            s.StartTime.clear();
            s.EndTime.clear();
            s.GradeID.clear();
            s.GradeName.clear();
            s.CourseClassID = course_class.CourseClassID;
            s.CourseClassName = course_class.CourseClassName;
            s.ScheduledFlag.clear();
            // With the "1" of the branch above this gives three kinds: scheduled, live and neither
            // of the two.
            s.LessonKind = live_course ? "2" : "3";
        }
        // Must come before JoinSchedule, which copies the name into the parameter. CourseClassName
        // stays empty in that case.
        if (s.CourseName.empty()) s.CourseName = kDefaultCourseName;
        // The platform knows scheduled lessons and live courses already.
        if (!lesson.ScheduleID.empty() || !live.CourseID.empty()) return 0;

        const std::string joined = JoinSchedule(s);
        WebLogInfo("InsertSchedule访问参数：" + joined);
        // The text is turned into ANSI bytes before it is escaped; the other way round, the
        // conversion would see nothing but ASCII.
        const std::string url = base + "Orbhall/WebApi/Course.ashx?method=InsertSchedule&params=" +
                                crest::http::UrlEncode(crest::text::Utf8ToAnsi(joined));
        bool failed = false;
        const auto answer = Ask(url, "InsertSchedule", "访问地址：", "返回值：", true, &failed);
        if (failed) return -1;
        std::string error;
        // False for a body that is no JSON object as well as for an unreadable error member; both
        // end in -1 below.
        const bool read = answer && JsonText(*answer, "error", error);
        if (read && LeadingInt(error) == 0) {
            WebLogInfo("插入课程表信息成功！课程ID：" + s.LessonID);
            return 0;
        }
        WebLogError("插入课程表信息失败！课程ID：" + s.LessonID);
        // The platform's number is passed on when there is one, so callers can tell a refusal from
        // a missing answer.
        return read ? LeadingInt(error) : -1;
    });
}

// Reports when an unscheduled, non-live lesson ended. LessonID has to be the one that
// InsertSchedule put into the schedule, because it is what identifies the lesson here.
int InsertScheduleEndTime(std::string base, bool logged_in, bool scheduled_lesson, bool live_course,
                          ScheduleInfo schedule) {
    // A lesson this call does not apply to also gives -1, without a request or a log line from
    // here.
    if (!logged_in || scheduled_lesson || live_course || schedule.LessonID.empty()) return -1;
    return Guarded("InsertScheduleEndTime", -1, [&] {
        const std::string url = base +
                                "Orbhall/WebApi/Course.ashx?method=InsertScheduleEndTime&params=" +
                                EncodeQueryValue(schedule.LessonID + "|" + schedule.EndTime);
        bool failed = false;
        const auto answer =
            Ask(url, "InsertScheduleEndTime", "访问地址：", "返回值：", true, &failed);
        // A failed transfer returns before the failure lines below, which cover unreadable answers
        // and refusals by the platform.
        if (failed) return -1;
        std::string error;
        if (!answer || !JsonText(*answer, "error", error)) {
            WebLogError("插入课程结束时间信息：失败！");
            return -1;
        }
        const int result = LeadingInt(error);
        if (result == 0) {
            WebLogInfo("插入课程结束时间信息：成功！");
        } else {
            WebLogError("插入课程结束时间信息：失败！");
        }
        return result;
    });
}

}  // namespace lectern::WebServer
