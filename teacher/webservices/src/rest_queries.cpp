// The REST calls of the classroom's FTP share and the lesson attachments.
#include <ctime>

#include "guarded_call.h"
#include "json_answer.h"
#include "rest_call.h"
#include "webservices/query_value.h"
#include "webservices/web_server.h"

namespace lectern::WebServer {
namespace {

// The member name doubles as the JSON key through #name, so renaming a member of one of these
// records also changes the key that is looked up in the answer.
#define FIELD(Record, name) \
    { #name, &Record::name }

// The table is built on the first call and shared from then on, so the returned reference stays
// valid for later calls.
const FieldTable<ClassroomFtpInfo>& ClassroomFtpFields() {
    using R = ClassroomFtpInfo;
    static const FieldTable<R> table = {FIELD(R, url), FIELD(R, userName), FIELD(R, userPwd),
                                        FIELD(R, path)};
    return table;
}

// Lists the text members that GetCourseAttachments reads from one element of the data array. A new
// text member of the record stays unread until it is added here.
const FieldTable<CourseAttachment>& AttachmentFields() {
    using R = CourseAttachment;
    static const FieldTable<R> table = {FIELD(R, id),      FIELD(R, name),     FIELD(R, url),
                                        FIELD(R, time),    FIELD(R, resFlag),  FIELD(R, pathFlag),
                                        FIELD(R, resType), FIELD(R, parentId), FIELD(R, size)};
    return table;
}

#undef FIELD

// The current day in the computer's local time zone, as year-month-day with zero padding.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions: tm_mon 2 with tm_mday 5
    // prints as 03-05.
    std::snprintf(text, sizeof(text), "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

// The answer when it passes the REST success test.
std::optional<RestAnswer> SuccessfulAnswer(const std::string& answer) {
    auto root = ParseJsonObject(answer);
    if (!root || !PassesRestSuccess(*root)) return std::nullopt;
    return root;
}

// Accepts the different forms a yes can take: JSON true, a non-zero whole number, or the text
// "true" or "True". The text "1", the text "TRUE" and a missing value all count as no.
bool DataAsBool(const Json::Value& data) {
    if (data.isBool()) return data.asBool();
    if (data.isIntegral()) return data.asInt64() != 0;
    if (data.isString()) return data.asString() == "true" || data.asString() == "True";
    return false;
}

}  // namespace

// Asks for the FTP share of one classroom for today's date. The classroom ID is required, while an
// empty name is sent as an empty parameter.
bool GetClassroomFtpInfo(std::string base, std::string classroom_id, std::string classroom_name,
                         ClassroomFtpInfo& ftp) {
    if (classroom_id.empty()) return false;
    return Guarded("GetClassroomFtpInfo", false, [&] {
        constexpr QueryCodePage kUtf8 = QueryCodePage::kUtf8;
        RestRequest request;
        // The three values are explicitly encoded as UTF-8, so a Chinese classroom name goes out
        // as its UTF-8 bytes.
        request.url = base + "api/pc/getftp?classroomId=" + EncodeQueryValue(classroom_id, kUtf8) +
                      "&classroomName=" + EncodeQueryValue(classroom_name, kUtf8) +
                      "&classDate=" + EncodeQueryValue(Today(), kUtf8);
        std::string answer;
        if (!LoggedRest("获取FTP信息", request, answer)) return false;
        const auto root = SuccessfulAnswer(answer);
        if (!root) return false;
        return RecordFromJson((*root)["data"], ClassroomFtpFields(), ftp);
    });
}

// On failure the list is empty, not half filled; true with an empty list means that the lesson has
// no attachments.
bool GetCourseAttachments(std::string base, std::string lesson_id, std::string classroom_id,
                          std::vector<CourseAttachment>& attachments) {
    // Cleared before the guarded part, so entries of an earlier lesson do not survive a failed
    // request.
    attachments.clear();
    return Guarded("GetCourseAttachments", false, [&] {
        RestRequest request;
        request.url = base + "api/common/attachment?id=" + EncodeQueryValue(lesson_id) +
                      "&classroomId=" + EncodeQueryValue(classroom_id);
        std::string answer;
        if (!LoggedRest("课程附件", request, answer)) return false;
        attachments.clear();
        const auto root = SuccessfulAnswer(answer);
        if (!root) return false;
        const Json::Value& data = (*root)["data"];
        if (!data.isArray()) return false;
        // Elements are collected in a local list and moved out after the last one is read: if the
        // third of five cannot be read, the caller gets none of them.
        std::vector<CourseAttachment> read;
        for (const Json::Value& element : data) {
            CourseAttachment attachment;
            if (!RecordFromJson(element, AttachmentFields(), attachment)) return false;
            read.push_back(std::move(attachment));
        }
        attachments = std::move(read);
        return true;
    });
}

// Posts to the same path that GetCourseAttachments reads from. The values travel as JSON strings,
// including size and time, so nothing is converted or checked here.
bool AddCourseAttachment(std::string base, std::string name, std::string url, std::string time,
                         std::string res_type, std::string parent_id, std::string size,
                         std::string teacher_id, std::string teacher_name,
                         std::string classroom_id) {
    return Guarded("AddCourseAttachment", false, [&] {
        Json::Value record(Json::objectValue);
        record["name"] = name;
        record["id"] = "";
        record["url"] = url;
        record["time"] = time;
        record["resFlag"] = "2";
        record["pathFlag"] = "0";
        record["resType"] = res_type;
        record["parentId"] = parent_id;
        record["size"] = size;
        record["teacherId"] = teacher_id;
        record["teacherName"] = teacher_name;
        record["classroomId"] = classroom_id;
        RestRequest request;
        request.method = RestMethod::kPost;
        request.url = base + "api/common/attachment";
        request.body = CompactJson(record);
        // The suffix reaches the address line of the log only; the request itself uses url and
        // body.
        request.address_suffix = " parame:" + request.body;
        std::string answer;
        if (!LoggedRest("课程附件新增", request, answer)) return false;
        const auto root = SuccessfulAnswer(answer);
        // Two conditions must hold: the answer passes the REST success test, and its data member
        // says yes in one of the forms DataAsBool accepts.
        return root && DataAsBool((*root)["data"]);
    });
}

}  // namespace lectern::WebServer
