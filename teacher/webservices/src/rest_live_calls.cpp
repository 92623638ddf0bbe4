// The REST calls of the token's identity and the classroom that is teaching now.
#include "guarded_call.h"
#include "json_answer.h"
#include "rest_call.h"
#include "shell/comm_log.h"
#include "web_log.h"
#include "webservices/query_value.h"
#include "webservices/web_server.h"

namespace lectern::WebServer {
namespace {

// Versions whose platform keeps the record of the classes being taught.
bool KeepsOnlineCourses(int package_version) {
    // 5302 is the lowest number accepted and 6300 the single exception above it: 5301 and 6300
    // give false, 6299 and 6301 give true.
    return package_version >= 5302 && package_version != 6300;
}

// A completed transfer is not enough for success: a body that is no JSON object, or one that fails
// the REST success test, gives false.
bool PassesSuccess(const std::string& answer) {
    const auto root = ParseJsonObject(answer);
    return root && PassesRestSuccess(*root);
}

}  // namespace

// The return value tells whether the identities could be read; preset carries the finding. Look at
// preset only after a true return, since an identity read earlier may have set it before a later
// one makes the call fail.
bool GetTokenIdentity(std::string base, std::string token, std::string module_id,
                      std::string sys_id, bool& preset) {
    preset = false;
    // One of the two identifiers is enough; with both empty no request is sent.
    if (token.empty() && module_id.empty()) return false;
    return Guarded("GetTokenIdentity", false, [&] {
        RestRequest request;
        request.method = RestMethod::kGetWithHeader;
        request.url = base + "api/common/token_identity?token=" + EncodeQueryValue(token) +
                      "&moduleId=" + EncodeQueryValue(module_id) +
                      "&sysId=" + EncodeQueryValue(sys_id);
        std::string answer;
        if (!LoggedRest("根据用户Token获取其身份标识", request, answer)) return false;
        const auto root = ParseJsonObject(answer);
        if (!root || !PassesRestSuccess(*root)) return false;
        const Json::Value& data = (*root)["data"];
        if (!data.isObject()) return false;
        const Json::Value& identities = data["data"];
        // The list sits one level down, in data.data. A missing or null list means the user has no
        // identities, which is a valid answer with preset false; any other non-array is a failure.
        if (identities.isNull()) return true;
        if (!identities.isArray()) return false;
        for (const Json::Value& identity : identities) {
            std::string is_preset;
            if (!JsonText(identity, "isPreset", is_preset)) return false;
            // One preset identity decides the result, because no later identity sets the flag
            // back.
            if (is_preset == "true") preset = true;
        }
        return true;
    });
}

// Posts the course as a JSON object. Platforms outside KeepsOnlineCourses get no request, so false
// can also mean that the version does not take part.
bool InsertOnlineCourse(std::string base, int package_version, const OnlineCourseInfo& course) {
    if (!KeepsOnlineCourses(package_version)) return false;
    return Guarded("InsertOnlineCourse", false, [&] {
        Json::Value record(Json::objectValue);
        record["TeacherIP"] = course.TeacherIP;
        record["TeacherPort"] = course.TeacherPort;
        record["TeacherID"] = course.TeacherID;
        record["TeacherName"] = course.TeacherName;
        record["TeacherPhotoPath"] = course.TeacherPhotoPath;
        record["ClassName"] = course.ClassName;
        record["ClassID"] = course.ClassID;
        record["ClassType"] = course.ClassType;
        record["FTPIP"] = course.FTPIP;
        record["FTPPort"] = course.FTPPort;
        record["FTPUser"] = course.FTPUser;
        record["FTPPwd"] = course.FTPPwd;
        record["FtpPath"] = course.FtpPath;
        record["Flag"] = course.Flag;
        record["HttpPort"] = course.HttpPort;
        record["RoomName"] = course.RoomName;
        record["StartTime"] = course.StartTime;
        record["PadCode"] = course.PadCode;
        RestRequest request;
        request.method = RestMethod::kPost;
        request.url = base + "api/mediateach/courseonline?";
        request.body = CompactJson(record);
        // The lines are masked again by the writers; the password never goes out as it is.
        Json::Value shown = record;
        // request.body was serialised before this point, so the platform still receives the real
        // FTPPwd while the lines below show three asterisks. Keep the masking on the copy, or the
        // posted record changes too.
        shown["FTPPwd"] = "***";
        const std::string shown_json = CompactJson(shown);
        WebLogInfo("插入正在上课的课堂信息：" + request.url);
        WebLogInfo("插入正在上课的课堂信息：" + shown_json);
        WriteCommLog("课堂信息：", shown_json);
        std::string answer;
        if (!SendRest(request, answer)) {
            // Failures of the transfer are logged at info level here, unlike in LoggedRest, which
            // uses the error level.
            WebLogInfo("插入正在上课的课堂信息失败！" + answer);
            return false;
        }
        WebLogInfo("插入正在上课的课堂信息成功！" + answer);
        // The success line above speaks of the transfer alone; the call can still return false
        // when the platform's answer reports a failure.
        return PassesSuccess(answer);
    });
}

// The record is found by the teacher's IP address, which travels in the query string; the POST
// body stays empty. The version test and the two-stage success check match InsertOnlineCourse.
bool DeleteOnlineCourse(std::string base, int package_version, std::string teacher_ip) {
    if (!KeepsOnlineCourses(package_version)) return false;
    return Guarded("DeleteOnlineCourse", false, [&] {
        RestRequest request;
        request.method = RestMethod::kPost;
        request.url =
            base + "api/mediateach/delonlinecourse?TeacherIP=" + EncodeQueryValue(teacher_ip);
        WebLogInfo("删除正在上课的信息：" + request.url);
        std::string answer;
        if (!SendRest(request, answer)) {
            WebLogInfo("删除正在上课的信息失败！" + answer);
            return false;
        }
        WebLogInfo("删除正在上课的信息成功！" + answer);
        return PassesSuccess(answer);
    });
}

}  // namespace lectern::WebServer
