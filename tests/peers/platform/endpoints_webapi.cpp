// Demo answers of the platform's web API ({"error":..,"data":..} under
// "/Orbhall/WebApi/") and of its REST calls ({"code":..,"message":..,"data":..}
// under "/api/"): server settings, today's course, the teacher's settings,
// the classroom's FTP share, lesson attachments, the token's identity and the
// classroom that is teaching now.
//
// The teacher program percent-decodes every answer, so '%' and '+' are escaped.
#include <json/value.h>
#include <json/writer.h>

#include <ctime>
#include <string>
#include <vector>

#include "answer_text.h"
#include "endpoint_table.h"
#include "teacher_status.h"

namespace {

using crest::peer::Request;
using crest::peer::Response;

constexpr const char* kTeacher = "T001";

using crest::peer::PercentSafe;

Response JsonAnswer(const Json::Value& value) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    w["emitUTF8"] = true;
    Response r;
    r.body = PercentSafe(Json::writeString(w, value));
    return r;
}

// The error code is a string, "0" for success and "1" for failure. The data may be a string, an
// array or null, and a default Json::Value is written as "data":null.
Response WebApi(const std::string& error, const Json::Value& data) {
    Json::Value v(Json::objectValue);
    v["error"] = error;
    v["data"] = data;
    return JsonAnswer(v);
}

// The code is the number 0, not a string as in WebApi. There is no failure form, so the REST
// handlers below report success whatever they are asked. A bare true becomes "data":true.
Response Rest(const Json::Value& data) {
    Json::Value v(Json::objectValue);
    v["code"] = 0;
    v["message"] = "Success";
    v["data"] = data;
    return JsonAnswer(v);
}

// Gives the name under which the client reached this server, so that the addresses put into
// answers lead back to the same machine. "peerhost:8080" gives "peerhost". Without a colon rfind
// returns npos, and substr then keeps the whole text. The key is lower case because ToRequest
// stores header names that way.
std::string Host(const Request& req) {
    auto it = req.headers.find("host");
    std::string host = it == req.headers.end() ? "127.0.0.1" : it->second;
    return host.substr(0, host.rfind(':'));
}

// Formats local time. The longest format used here, date and time, needs 19 characters and the
// terminator. A format whose result exceeds 32 bytes would leave the buffer's contents
// unspecified, so enlarge it together with such a format.
std::string Now(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[32];
    std::strftime(text, sizeof(text), format, &t);
    return text;
}

// Wraps records as a JSON array, since clients of these calls get a list even where there is a
// single record.
Json::Value Array(std::initializer_list<Json::Value> items) {
    Json::Value a(Json::arrayValue);
    for (const auto& item : items) a.append(item);
    return a;
}

Response Common(const Request& req) {
    if (req.Param("method") == "getsystemtime") return WebApi("0", Now("%Y-%m-%d %H:%M:%S"));
    return WebApi("1", Json::Value());
}

Response Server(const Request& req) {
    const std::string method = req.Param("method");
    if (method == "GetFtpServerInfo") {
        Json::Value ftp;
        ftp["Url"] = "ftp://" + Host(req) + ":8221/";
        ftp["UserName"] = "crftp";
        ftp["UserPwd"] = "demo-ftp-pass";
        return WebApi("0", Array({ftp}));
    }
    if (method == "GetServerInfo") {
        const std::string kind = req.Param("params");
        Json::Value s;
        // Every kind other than "ZmqSend" gets the receiving record: id "2" and port "5556".
        // ServerNo repeats the kind that was asked for.
        s["ServerID"] = kind == "ZmqSend" ? "1" : "2";
        s["ServerNo"] = kind;
        s["ServerName"] = kind == "ZmqSend" ? "录播发送服务" : "录播接收服务";
        s["ServerIP"] = Host(req);
        s["ServerPort"] = kind == "ZmqSend" ? "5555" : "5556";
        s["VirtualDirName"] = "";
        s["UserName"] = "";
        s["UserPwd"] = "";
        s["PhyPath"] = "";
        s["MacAddr"] = "";
        return WebApi("0", Array({s}));
    }
    if (method == "GetPackageVersion") return WebApi("0", "5303");
    if (method == "GetOpenfireServerInfo") return WebApi("0", Host(req));
    // An unknown method answers an empty array here, while Common, Course and Teach answer null.
    return WebApi("1", Json::Value(Json::arrayValue));
}

Response Course(const Request& req) {
    const std::string method = req.Param("method");
    if (method == "GetTodayCourseByRoomID") {
        Json::Value c;
        c["CourseID"] = "LIVE001";
        c["CourseName"] = "语文直播课";
        c["TeacherID"] = kTeacher;
        c["TeacherName"] = "张老师";
        // The room asked for is echoed, so this course turns up in whichever room a test uses.
        c["ClassroomID"] = req.Param("params");
        c["ClassroomName"] = "101多媒体教室";
        c["SubjectID"] = "S01";
        c["SubjectName"] = "语文";
        // The date is taken at the time of the request and only the hours are fixed, so the lesson
        // is on the current day whenever the server runs.
        c["StartTime"] = Now("%Y-%m-%d") + " 14:00:00";
        c["EndTime"] = Now("%Y-%m-%d") + " 14:45:00";
        c["GradeID"] = "G07";
        c["GradeName"] = "七年级";
        c["ClassID"] = "C701";
        c["ClassName"] = "七年级1班";
        c["ClassType"] = "1";
        c["LiveStatus"] = "0";
        c["RoomType"] = "3";
        Json::Value listen;
        listen["ListenClassID"] = "C702";
        listen["ListenClassName"] = "七年级2班";
        c["ListenClass"] = Array({listen});
        return WebApi("0", Array({c}));
    }
    // These calls are acknowledged without storing anything, so a later GetTodayCourseByRoomID
    // still answers the fixed course. The "True" is a string, not a JSON boolean.
    if (method == "IsCourseExist" || method == "alterendtime") return WebApi("0", "True");
    if (method == "InsertSchedule" || method == "InsertScheduleEndTime") {
        return WebApi("0", "True");
    }
    return WebApi("1", Json::Value());
}

// A saved lesson's record: "teacher|class|time|first material|list file".
Response TeacherStatusCall(const std::string& method, const std::string& params) {
    // Serves all three status methods, which share the key teacher and class in the first two
    // fields. Checking the size first keeps f[0] and f[1] in range.
    const std::vector<std::string> f = crest::peer::SplitText(params, '|');
    if (f.size() < 2 || f[0].empty() || f[1].empty()) return WebApi("1", "params invalid");
    if (method == "InsertTeacherStatus") {
        // Saving takes exactly five fields with a list file. The time and the first material may
        // be empty.
        if (f.size() != 5 || f[4].empty()) return WebApi("1", "params invalid");
        // The record's order differs from that of the parameters: "T001|C1|10:00|a.pptx|list.txt"
        // is stored as C1, a.pptx, 10:00, list.txt. Swapping the middle two back would mix up the
        // time and the material.
        crest::peer::PutTeacherStatus(f[0], f[1], {f[1], f[3], f[2], f[4]});
        return WebApi("0", "True");
    }
    // Answers "True" whether or not there was a record to delete.
    if (method == "DeleteTeacherStatus") {
        crest::peer::DeleteTeacherStatus(f[0], f[1]);
        return WebApi("0", "True");
    }
    // Only GetTeacherStatus gets this far, because Teach passes on three methods and the other two
    // have returned. A key without a record gives error "0" and an empty array, so clients tell
    // the cases apart by the array's length.
    Json::Value data(Json::arrayValue);
    if (const auto status = crest::peer::FindTeacherStatus(f[0], f[1])) {
        Json::Value s;
        s["CourseName"] = status->course_name;
        s["FileFtpPath"] = status->file_ftp_path;
        s["StorePoint"] = status->store_point;
        s["Remark"] = status->remark;
        data.append(s);
    }
    return WebApi("0", data);
}

Response Teach(const Request& req) {
    const std::string method = req.Param("method");
    if (method == "InsertTeacherStatus" || method == "GetTeacherStatus" ||
        method == "DeleteTeacherStatus")
        return TeacherStatusCall(method, req.Param("params"));
    if (method == "InsertTeacherSetup") return WebApi("0", "True");
    if (method == "GetTeacherSetup") {
        Json::Value s;
        s["TeacherID"] = req.Param("params");
        s["TeacherName"] = "张老师";
        s["CourseName"] = "Corvel讲课1班";
        s["WIFIPassword"] = "demo-wifi-pass";
        s["TeachingSystem"] = "1";
        s["ResourceLib"] = "1";
        s["Remark"] = "";
        return WebApi("0", Array({s}));
    }
    return WebApi("1", Json::Value());
}

}  // namespace

// The method is part of each entry, so the attachment path can have one handler for GET and
// another for POST.
PEER_ENDPOINT_GROUP(webapi) {
    table.add("GET", "/Orbhall/WebApi/Common.ashx", Common);
    table.add("GET", "/Orbhall/WebApi/Server.ashx", Server);
    table.add("GET", "/Orbhall/WebApi/Course.ashx", Course);
    table.add("GET", "/Orbhall/WebApi/Teach.ashx", Teach);

    table.add("GET", "/api/pc/getftp", [](const Request& req) {
        Json::Value ftp;
        ftp["url"] = "ftp://" + Host(req) + ":8221/";
        ftp["userName"] = "crftp";
        ftp["userPwd"] = "demo-ftp-pass";
        // Classroom "R1" and date "2024-03-01" give "/CRFTP/R1/2024-03-01".
        ftp["path"] = "/CRFTP/" + req.Param("classroomId") + "/" + req.Param("classDate");
        return Rest(ftp);
    });
    table.add("GET", "/api/common/attachment", [](const Request& req) {
        Json::Value a;
        a["id"] = "A1";
        a["name"] = "课件.pptx";
        a["url"] = "/CRFTP/" + req.Param("classroomId") + "/课件.pptx";
        a["time"] = Now("%Y-%m-%d %H:%M:%S");
        a["resFlag"] = "2";
        a["pathFlag"] = "0";
        a["resType"] = "7";
        a["parentId"] = req.Param("id");
        a["size"] = "204800";
        return Rest(Array({a}));
    });
    // Only acknowledges the upload; the GET above goes on answering its fixed attachment.
    table.add("POST", "/api/common/attachment", [](const Request&) { return Rest(true); });
    table.add("GET", "/api/common/token_identity", [](const Request& req) {
        Json::Value identity;
        identity["identityCode"] = "IC_TEACHER";
        identity["identityName"] = "教师";
        identity["iconUrl"] = "";
        // The demo teacher's token, and the tokens the login service hands
        // its teachers ("tk..."), carry the preset teacher identity.
        const std::string token = req.Param("token");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "tk0001" passes, "xtk1" does not.
        identity["isPreset"] = token == "demo-token" || token.rfind("tk", 0) == 0;
        Json::Value data;
        data["statusCode"] = 200;
        data["errCode"] = 0;
        data["msg"] = "";
        // Rest adds its own "data" around this object, so the identity list sits two levels deep,
        // at data.data in the answer.
        data["data"] = Array({identity});
        return Rest(data);
    });
    table.add("POST", "/api/mediateach/courseonline", [](const Request&) { return Rest(true); });
    table.add("POST", "/api/mediateach/delonlinecourse", [](const Request&) { return Rest(true); });
}
