// Today's schedule, the term, the teacher's classes and subjects, and students.
#include "guarded_call.h"
#include "platform_get.h"
#include "record_fields.h"
#include "teacher_text.h"
#include "web_log.h"
#include "webservices/basic_server.h"
#include "webservices/query_value.h"
#include "xml_answer.h"

namespace lectern {
namespace {

// The result ends in "?", so callers append name=value pairs straight after it. Host, port and
// method name go in as they are; only parameter values pass through Q, so any new parameter built
// from caller data needs Q as well.
std::string TeachInfo(const std::string& ip, const std::string& port, const char* method) {
    return "http://" + ip + ":" + port + "/UserMgr/TeachInfoMgr/WS/Service_TeachInfo.asmx/" +
           method + "?";
}

std::string Q(const std::string& value) { return EncodeQueryValue(value); }

// The table key is the member's own spelling. Renaming a member in its struct therefore also
// changes the key that RecordFromXml works with, and the platform's answer does not change along
// with it.
#define FIELD(Record, name) \
    { #name, &Record::name }

const FieldTable<TodayScheduleInfo>& ScheduleFields() {
    using R = TodayScheduleInfo;
    // Built on the first call and shared by later ones. The language makes that first
    // initialisation thread-safe, and the returned reference stays valid because the table is
    // static.
    static const FieldTable<R> table = {
        FIELD(R, ClassDate),     FIELD(R, StartTime),       FIELD(R, EndTime),
        FIELD(R, TeacherID),     FIELD(R, TeacherName),     FIELD(R, TeacherPhoto),
        FIELD(R, CourseClassID), FIELD(R, CourseClassName), FIELD(R, CourseNO),
        FIELD(R, CourseName),    FIELD(R, SubjectID),       FIELD(R, SubjectName),
        FIELD(R, ScheduleID),    FIELD(R, GradeID),         FIELD(R, GradeName),
        FIELD(R, ClassHourNO),   FIELD(R, ClassHourName),   FIELD(R, ScheduleState),
        FIELD(R, ClassID),       FIELD(R, ClassName)};
    return table;
}

// SubjectName is looked up in the teacher's subjects instead.
const FieldTable<CourseClassInfo>& CourseClassFields() {
    using R = CourseClassInfo;
    static const FieldTable<R> table = {
        FIELD(R, CourseClassID), FIELD(R, CourseClassName), FIELD(R, CourseNO),
        FIELD(R, CourseName),    FIELD(R, TeacherID),       FIELD(R, TeacherName),
        FIELD(R, UpdateTime),    FIELD(R, GlobalGrade),     FIELD(R, SubjectID),
        FIELD(R, StudyLevelID),  FIELD(R, StudyLevelName)};
    return table;
}

const FieldTable<SubjectInfo>& SubjectFields() {
    using R = SubjectInfo;
    static const FieldTable<R> table = {FIELD(R, SubjectID), FIELD(R, SubjectName)};
    return table;
}

const FieldTable<StudentInfo>& StudentFields() {
    using R = StudentInfo;
    static const FieldTable<R> table = {
        FIELD(R, UserID),    FIELD(R, ShortName), FIELD(R, UserName),  FIELD(R, GradeID),
        FIELD(R, GradeName), FIELD(R, ClassID),   FIELD(R, ClassName), FIELD(R, ClassNameQM),
        FIELD(R, UserClass), FIELD(R, Gender),    FIELD(R, Email),     FIELD(R, Telephone),
        FIELD(R, PhotoPath), FIELD(R, Sign),      FIELD(R, QQ),        FIELD(R, Weibo),
        FIELD(R, Weixin),    FIELD(R, Renren),    FIELD(R, SchoolID),  FIELD(R, UpdateTime)};
    return table;
}

const FieldTable<CourseStudentInfo>& CourseStudentFields() {
    using R = CourseStudentInfo;
    static const FieldTable<R> table = {
        FIELD(R, UserID),        FIELD(R, UserName),        FIELD(R, Gender),
        FIELD(R, PhotoPath),     FIELD(R, ClassIDQM),       FIELD(R, ClassNameQM),
        FIELD(R, CourseClassID), FIELD(R, CourseClassName), FIELD(R, UpdateTime)};
    return table;
}

#undef FIELD

// Sends the request and reads its list answer; nullopt on any failure.
std::optional<std::vector<XmlFields>> FetchItems(const std::string& url,
                                                 const PlatformGetLog& log) {
    std::string body;
    // A non-zero result from PlatformGet counts as failure. Callers get the same nullopt for a
    // failed request and for an answer that ReadItemList cannot read, while a readable answer
    // without items comes back as an empty list, which they treat as success.
    if (PlatformGet(url, log, body) != 0) return std::nullopt;
    return ReadItemList(body);
}

}  // namespace

// The request names only the room, so the answer covers other teachers' lessons too, and the
// narrowing to one teacher happens here after parsing.
bool GetTodayScheduleByClassRoom(std::string ip, std::string port, std::string room_type,
                                 std::string room_id, std::string teacher_id,
                                 std::vector<TodayScheduleInfo>& schedule) {
    return Guarded("GetTodayScheduleByClassRoom", false, [&] {
        // Refused before any request is made, so the caller's schedule keeps its earlier content.
        if (room_id.empty()) return false;
        const std::string url = TeachInfo(ip, port, "WS_UserMgr_G_GetTodayScheduleByClassRoom") +
                                "ClassRoomType=" + Q(room_type) + "&ClassRoomID=" + Q(room_id);
        std::string body;
        if (PlatformGet(url, LabelledLog("GetTodayScheduleByClassRoom"), body) != 0) return false;
        // The place of this clear decides what a failure leaves behind: a failed request keeps the
        // previous schedule, but an answer that arrives and cannot be read leaves it empty.
        schedule.clear();
        const auto items = ReadItemList(body);
        if (!items) return false;
        // Both sides are lowered before comparing, so "T01A" matches "t01a". The lessons handed
        // back carry the lowered TeacherID, not the platform's spelling.
        const std::string teacher = LowerAscii(teacher_id);
        for (const auto& item : *items) {
            TodayScheduleInfo lesson = RecordFromXml(item, ScheduleFields());
            lesson.TeacherID = LowerAscii(lesson.TeacherID);
            // An empty teacher_id does not mean every teacher: it keeps just the lessons whose own
            // TeacherID is empty.
            if (lesson.TeacherID == teacher) schedule.push_back(std::move(lesson));
        }
        return true;
    });
}

bool GetTermInfo(std::string ip, std::string port, std::string& term) {
    return Guarded("GetTermInfo", false, [&] {
        // Cleared before the request so that a failure leaves the term empty. CBigData::Start
        // depends on this: it ignores the return value and switches reporting off when the term is
        // empty.
        term.clear();
        const std::string url =
            "http://" + ip + ":" + port +
            "/SysMgr/SysSetting/WS/Service_SysSetting.asmx/WS_SysMgr_G_GetTermInfo";
        std::string body;
        if (PlatformGet(url, {"GetTermInfo访问地址：", "GetTermInfo返回值：", ""}, body) != 0) {
            return false;
        }
        const auto text = ReadFirstElementText(body);
        // Only a missing text is a failure. An element that is present but empty gives true with
        // an empty term, so callers that need a term must test the string as well.
        if (!text) return false;
        term = *text;
        return true;
    });
}

bool WS_UserMgr_G_GetCourseClassByUser(std::string ip, std::string port, std::string token,
                                       std::string user_id,
                                       const std::vector<SubjectInfo>& subjects,
                                       std::vector<CourseClassInfo>& classes) {
    return Guarded("WS_UserMgr_G_GetCourseClassByUser", false, [&] {
        // Emptied before the request, so a failure leaves no classes.
        // WS_UserMgr_G_GetSubjectsByUser does the opposite and keeps the old list when it fails.
        classes.clear();
        const std::string url = TeachInfo(ip, port, "WS_UserMgr_G_GetCourseClassByUser") +
                                "Token=" + Q(token) + "&CourseNO=" + "&UserID=" + Q(user_id);
        const auto items = FetchItems(url, LabelledLog("WS_UserMgr_G_GetCourseClassByUser"));
        if (!items) return false;
        for (const auto& item : *items) {
            CourseClassInfo course_class = RecordFromXml(item, CourseClassFields());
            // The subjects must be loaded beforehand, for example by
            // WS_UserMgr_G_GetSubjectsByUser. IDs are compared exactly and the first match wins. A
            // class whose subject is not in the list is still returned, just without a name filled
            // in here.
            for (const auto& subject : subjects) {
                if (subject.SubjectID == course_class.SubjectID) {
                    course_class.SubjectName = subject.SubjectName;
                    break;
                }
            }
            classes.push_back(std::move(course_class));
        }
        return true;
    });
}

bool WS_UserMgr_G_GetSubjectsByUser(std::string ip, std::string port, std::string token,
                                    std::string user_id, std::vector<SubjectInfo>& subjects) {
    return Guarded("WS_UserMgr_G_GetSubjectsByUser", false, [&] {
        const std::string url = TeachInfo(ip, port, "WS_UserMgr_G_GetSubjectsByUser") +
                                "Token=" + Q(token) + "&UserID=" + Q(user_id);
        const auto items = FetchItems(url, LabelledLog("WS_UserMgr_G_GetSubjectsByUser"));
        if (!items) return false;
        // Reached only with a readable answer, so a failed refresh keeps the subjects the caller
        // already had.
        subjects.clear();
        for (const auto& item : *items) subjects.push_back(RecordFromXml(item, SubjectFields()));
        return true;
    });
}

bool WS_UserMgr_G_GetStudent(std::string ip, std::string port, std::string token,
                             std::string user_id, StudentInfo& student) {
    return Guarded("WS_UserMgr_G_GetStudent", false, [&] {
        const std::string url =
            "http://" + ip + ":" + port +
            "/UserMgr/UserInfoMgr/WS/Service_UserInfo.asmx/WS_UserMgr_G_GetStudent?Token=" +
            Q(token) + "&UserID=" + Q(user_id) +
            "&UserName=&ClassID=&GradeID=&SchoolID=&UserClass=&TeacherID=&UpdateTime=&DataModel=";
        const auto items = FetchItems(url, {"WS_UserMgr_G_GetStudent address : ", "", ""});
        if (!items) return false;
        // If several students come back, the last one is taken. An answer with no items still
        // returns true and leaves student untouched, so a caller that must notice "not found"
        // should pass a fresh StudentInfo and check whether it was filled.
        if (!items->empty()) student = RecordFromXml(items->back(), StudentFields());
        return true;
    });
}

// RecordResultEvent falls back on this list when the pupil list file cannot be loaded. On failure
// the caller's vector is left as it was.
bool WS_UserMgr_G_GetCourseStudents(std::string ip, std::string port, std::string token,
                                    std::string course_no, std::string course_class_ids,
                                    std::vector<CourseStudentInfo>& students) {
    return Guarded("WS_UserMgr_G_GetCourseStudents", false, [&] {
        const std::string url = TeachInfo(ip, port, "WS_UserMgr_G_GetCourseStudents") +
                                "Token=" + Q(token) + "&CourseNO=" + Q(course_no) +
                                "&CourseClassIDs=" + Q(course_class_ids) + "&UpdateTime=";
        const auto items = FetchItems(url, LabelledLog("WS_UserMgr_G_GetCourseStudents"));
        if (!items) return false;
        // The answer replaces the list, so asking twice does not double it.
        students.clear();
        for (const auto& item : *items)
            students.push_back(RecordFromXml(item, CourseStudentFields()));
        return true;
    });
}

}  // namespace lectern
