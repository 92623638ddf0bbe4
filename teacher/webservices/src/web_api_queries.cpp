// The web API's settings, course and server queries.
#include "common/http/url_codec.h"
#include "guarded_call.h"
#include "json_answer.h"
#include "platform/text/codepage.h"
#include "platform_get.h"
#include "rest_call.h"
#include "teacher_text.h"
#include "web_log.h"
#include "webservices/query_value.h"
#include "webservices/web_server.h"

namespace lectern::WebServer {
namespace {

// Sent by InsertTeacherSetup when the teacher has chosen no course name.
constexpr const char* kDefaultCourseName = "Corvel讲课1班";

// Shorthand for one encoded parameter with the default code page of EncodeQueryValue.
std::string Q(const std::string& value) { return EncodeQueryValue(value); }

// The answer of a web API request as a JSON object; nullopt when the
// transport failed (and `stop_on_failure`) or the body is no JSON object.
std::optional<WebApiAnswer> AskWebApi(const std::string& url, const PlatformGetLog& log,
                                      bool stop_on_failure, bool* transport_failed = nullptr) {
    std::string body;
    const int code = PlatformGet(url, log, body);
    if (transport_failed != nullptr) *transport_failed = code != 0;
    if (code != 0 && stop_on_failure) return std::nullopt;
    return ParseJsonObject(body);
}

// The first element of "data" when it is a non-empty array of objects.
const Json::Value* FirstDataElement(const Json::Value& answer) {
    // The order of the tests matters: the first element may be looked at only once the value is
    // known to be an array with content. The pointer refers into the answer and is valid only as
    // long as the answer lives.
    const Json::Value& data = answer["data"];
    if (!data.isArray() || data.empty() || !data[0].isObject()) return nullptr;
    return &data[0];
}

// The member name becomes the JSON key letter for letter, so these records must keep the spelling
// of the web API, capitals included.
#define FIELD(Record, name) \
    { #name, &Record::name }

// Like the tables below, built once on the first call and then shared by reference.
const FieldTable<FtpServerInfo>& FtpFields() {
    using R = FtpServerInfo;
    static const FieldTable<R> table = {FIELD(R, Url), FIELD(R, UserName), FIELD(R, UserPwd)};
    return table;
}

// Holds the plain text members alone. ListenClass is a nested array and is read separately by
// ReadTodayCourse.
const FieldTable<TodayCourseInfo>& TodayCourseFields() {
    using R = TodayCourseInfo;
    static const FieldTable<R> table = {
        FIELD(R, CourseID),       FIELD(R, CourseName),  FIELD(R, TeacherID),
        FIELD(R, TeacherName),    FIELD(R, ClassroomID), FIELD(R, ClassroomName),
        FIELD(R, SubjectID),      FIELD(R, SubjectName), FIELD(R, StartTime),
        FIELD(R, EndTime),        FIELD(R, GradeID),     FIELD(R, GradeName),
        FIELD(R, ClassID),        FIELD(R, ClassName),   FIELD(R, ClassType),
        FIELD(R, ControlVersion), FIELD(R, LiveStatus),  FIELD(R, RoomType),
        FIELD(R, CreatedFlag),    FIELD(R, PhotoUrl),    FIELD(R, ServerDeployFlag),
        FIELD(R, ServerIP)};
    return table;
}

const FieldTable<ListenClassInfo>& ListenClassFields() {
    using R = ListenClassInfo;
    static const FieldTable<R> table = {FIELD(R, ListenClassID), FIELD(R, ListenClassName)};
    return table;
}

const FieldTable<ServerInfo>& ServerFields() {
    using R = ServerInfo;
    static const FieldTable<R> table = {
        FIELD(R, ServerID),   FIELD(R, ServerNo),       FIELD(R, ServerName), FIELD(R, ServerIP),
        FIELD(R, ServerPort), FIELD(R, VirtualDirName), FIELD(R, UserName),   FIELD(R, UserPwd),
        FIELD(R, PhyPath),    FIELD(R, MacAddr)};
    return table;
}

// These are names to read from an answer. InsertTeacherSetup does not use the table: it joins the
// same values by position, so a new member has to be added in both places.
const FieldTable<TeacherSetupInfo>& TeacherSetupFields() {
    using R = TeacherSetupInfo;
    static const FieldTable<R> table = {FIELD(R, TeacherID),      FIELD(R, TeacherName),
                                        FIELD(R, CourseName),     FIELD(R, WIFIPassword),
                                        FIELD(R, TeachingSystem), FIELD(R, ResourceLib),
                                        FIELD(R, Remark)};
    return table;
}

#undef FIELD

// One course with its own listen classes; false when a member is of the wrong kind.
bool ReadTodayCourse(const Json::Value& element, TodayCourseInfo& course) {
    if (!RecordFromJson(element, TodayCourseFields(), course)) return false;
    const Json::Value& listen = element["ListenClass"];
    // A course without listen classes is complete as it is; only a value that is neither null nor
    // an array makes the course unreadable.
    if (listen.isNull()) return true;
    if (!listen.isArray()) return false;
    for (const Json::Value& item : listen) {
        ListenClassInfo info;
        if (!RecordFromJson(item, ListenClassFields(), info)) return false;
        WebLogInfo("stlistenclass.ListenClassID：" + info.ListenClassID);
        WebLogInfo("stlistenclass.ListenClassName：" + info.ListenClassName);
        // Classes are appended, so the course passed in should be a fresh one, as it is in
        // GetTodayCourseByRoomID.
        course.ListenClass.push_back(std::move(info));
    }
    return true;
}

}  // namespace

// Hands on the platform's time as the text it came in, without parsing it. time changes only when
// the answer has a data member.
bool GetServerSystemTime(std::string base, std::string& time) {
    return Guarded("getsystemtime", false, [&] {
        const std::string url = base + "Orbhall/WebApi/Common.ashx?method=getsystemtime&params=1";
        // The transfer's result is not looked at here: whether data can be read from the body
        // decides.
        const auto answer = AskWebApi(url, {"", "getsystemtime return : ", ""}, false);
        if (!answer) return false;
        const auto data = JsonTextIfPresent(*answer, "data");
        if (!data) return false;
        time = *data;
        WebLogInfo("systemtime: " + time);
        return true;
    });
}

// Has no result to report: without a usable first element ftp stays as the caller passed it, so
// set it to a known state beforehand.
void GetFtpServerInfo(std::string base, FtpServerInfo& ftp) {
    Guarded("GetFtpServerInfo", 0, [&] {
        const std::string url =
            base + "Orbhall/WebApi/Server.ashx?method=GetFtpServerInfo&params=0";
        const auto answer = AskWebApi(url, LabelledLog("GetFtpServerInfo"), true);
        if (!answer) return 0;
        if (const Json::Value* first = FirstDataElement(*answer)) {
            RecordFromJson(*first, FtpFields(), ftp);
        }
        return 0;
    });
}

// The platform is asked for the whole room, and the courses of other teachers are dropped here.
// The result is the platform's error number, 0 when the room has no courses, or -1 when the answer
// cannot be used.
int GetTodayCourseByRoomID(std::string base, std::string room_id, std::string teacher_id,
                           std::vector<TodayCourseInfo>& courses) {
    return Guarded("GetTodayCourseByRoomID", -1, [&] {
        const std::string url =
            base + "Orbhall/WebApi/Course.ashx?method=GetTodayCourseByRoomID&params=" + Q(room_id);
        bool transport_failed = false;
        const auto answer =
            AskWebApi(url, LabelledLog("GetTodayCourseByRoomID"), true, &transport_failed);
        // A failed transfer leaves the earlier list in place; from the next line on, a failure
        // leaves it empty.
        if (transport_failed) return -1;
        courses.clear();
        if (!answer) return -1;
        std::string error;
        if (!JsonText(*answer, "error", error)) return -1;
        // Error "1" is turned into 0 with an empty list, so a caller sees it as a success without
        // courses.
        if (error == "1") return 0;
        // Other error numbers do not stop the reading: courses found in data are still delivered
        // together with the number.
        const int result = LeadingInt(error);
        const Json::Value& data = (*answer)["data"];
        if (data.isNull()) return result;
        if (!data.isArray()) return -1;
        // Both sides are compared in lower case, so "AB12" matches "ab12". The courses handed out
        // keep the lower-case TeacherID.
        const std::string teacher = LowerAscii(teacher_id);
        std::vector<TodayCourseInfo> mine;
        for (const Json::Value& element : data) {
            TodayCourseInfo course;
            // One unreadable course discards the whole answer, including those of other teachers,
            // because the filter comes after the reading.
            if (!ReadTodayCourse(element, course)) return -1;
            course.TeacherID = LowerAscii(course.TeacherID);
            if (course.TeacherID == teacher) mine.push_back(std::move(course));
        }
        // Moved out after the last element, so callers do not see a partly filled list.
        courses = std::move(mine);
        return result;
    });
}

// Looks up a server by its kind and takes the first entry if the platform lists several.
bool GetServerInfo(std::string base, std::string kind, ServerInfo& server) {
    return Guarded("GetServerInfo", false, [&] {
        const std::string url =
            base + "Orbhall/WebApi/Server.ashx?method=GetServerInfo&params=" + Q(kind);
        const auto answer = AskWebApi(url, LabelledLog("GetServerInfo"), false);
        if (!answer) return false;
        const Json::Value* first = FirstDataElement(*answer);
        // The null test comes first and guards the dereference; an empty list therefore gives
        // false.
        return first != nullptr && RecordFromJson(*first, ServerFields(), server);
    });
}

// Saves the teacher's settings and returns the platform's error number, or -1 for a failed
// transfer or an unreadable answer.
int InsertTeacherSetup(std::string base, const TeacherSetupInfo& setup) {
    return Guarded("InsertTeacherSetup", -1, [&] {
        // A local copy carries the default name, so the caller's setup stays unchanged.
        const std::string course = setup.CourseName.empty() ? kDefaultCourseName : setup.CourseName;
        // Called twice, once for the request and once for the log, so both texts agree in
        // everything but the third field. The six values are recognised by position, and their
        // order must not change.
        auto joined = [&](const std::string& wifi) {
            return setup.TeacherID + "|" + course + "|" + wifi + "|" + setup.TeachingSystem + "|" +
                   setup.ResourceLib + "|" + setup.Remark;
        };
        const std::string prefix =
            base + "Orbhall/WebApi/Teach.ashx?method=InsertTeacherSetup&params=";
        const std::string url =
            prefix + crest::http::UrlEncode(crest::text::Utf8ToAnsi(joined(setup.WIFIPassword)));
        // The Wi-Fi password sits inside the encoded parameter, where no
        // masking by name finds it: the logged URL carries a mask instead.
        PlatformGetLog log = LabelledLog("InsertTeacherSetup");
        // Only the logged address is replaced; the request uses url, which holds the real
        // password.
        log.logged_url = prefix + crest::http::UrlEncode(crest::text::Utf8ToAnsi(joined("***")));
        const auto answer = AskWebApi(url, log, true);
        if (!answer) return -1;
        std::string error;
        if (!JsonText(*answer, "error", error)) return -1;
        return LeadingInt(error);
    });
}

// Separates a teacher without saved settings (kNone) from a query that went wrong (kFailed), so a
// caller can offer defaults in the first case without hiding the second.
TeacherSetupLookup LookUpTeacherSetup(std::string base, std::string teacher_id,
                                      TeacherSetupInfo& setup) {
    return Guarded("GetTeacherSetup", TeacherSetupLookup::kFailed, [&] {
        const std::string url =
            base + "Orbhall/WebApi/Teach.ashx?method=GetTeacherSetup&params=" + Q(teacher_id);
        const auto answer = AskWebApi(url, LabelledLog("GetTeacherSetup"), true);
        if (!answer || !answer->isObject()) return TeacherSetupLookup::kFailed;
        const Json::Value& data = (*answer)["data"];
        // Has to come before FirstDataElement, which returns null for an empty array too and would
        // turn kNone into kFailed. A missing data member is no empty array and counts as a
        // failure.
        if (data.isArray() && data.empty()) return TeacherSetupLookup::kNone;
        const Json::Value* first = FirstDataElement(*answer);
        return first != nullptr && RecordFromJson(*first, TeacherSetupFields(), setup)
                   ? TeacherSetupLookup::kFound
                   : TeacherSetupLookup::kFailed;
    });
}

// For callers that need the settings and nothing else: no saved settings and a failed query both
// become false here.
bool GetTeacherSetup(std::string base, std::string teacher_id, TeacherSetupInfo& setup) {
    return LookUpTeacherSetup(std::move(base), std::move(teacher_id), setup) ==
           TeacherSetupLookup::kFound;
}

// version is written only on success, so a caller's starting value survives a failed query.
bool GetPackageVersion(std::string base, int& version) {
    return Guarded("GetPackageVersion", false, [&] {
        const std::string url =
            base + "Orbhall/WebApi/Server.ashx?method=GetPackageVersion&params=1";
        const auto answer =
            AskWebApi(url, {"GetPackageVersion访问地址：", "GetPackageVersion返回值：", ""}, false);
        if (!answer) return false;
        const auto data = JsonTextIfPresent(*answer, "data");
        // Empty text is refused before the conversion, so it is reported as a failure and not as a
        // version number.
        if (!data || data->empty()) return false;
        version = LeadingInt(*data);
        return true;
    });
}

}  // namespace lectern::WebServer
