// The class module's platform calls: pupils and classes of user management
// ("UserMgr/.../Api/*.ashx", answers {"error":..,"data":..}), the recorded
// centre's folders (the ".ashx" handler and the REST calls under
// "/api/record/resource/"), the teaching-plan interfaces under the
// teaching-plan base "/TeachPlan/" (token in "Authorization: X-Token=..."),
// and a pupil photo.
//
// The handler answers are percent-decoded by the module, so '%' and '+' are
// escaped in them. Requests that lack what a call must send (a token, the
// fixed number of '|' in "params") get the platform's error answer.
#include <json/value.h>
#include <json/writer.h>

#include <string>
#include <vector>

#include "answer_text.h"
#include "demo_class.h"
#include "endpoint_table.h"

namespace {

using crest::peer::Request;
using crest::peer::Response;

// An 8 x 8 PNG, every pixel a different colour.
const std::string& PhotoPng() {
    // The length has to be given because the picture contains zero bytes; built from the pointer
    // alone, the string would end at the first one. Any change to the bytes must change the count
    // too.
    static const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00"
        "\x00\x08\x08\x02\x00\x00\x00\x4b\x6d\x29\xdc\x00\x00\x00\x6c\x49\x44\x41\x54\x78\x9c\x15"
        "\xcd\x41\x15\x00\x51\x08\x42\x51\xa3\x18\x85\x28\x46\x79\x51\x88\x42\x14\xa2\xcc\x1f\x97"
        "\x5c\x0e\xce\x0c\x3b\x68\xb8\x81\xc1\x43\x86\x0e\x33\xcb\x2e\x5a\x6e\x61\xf1\x92\xa5\xfb"
        "\x40\xac\x90\x38\x81\xb0\x88\xa8\x1e\x1c\x7b\xe8\xb8\x83\xc3\x47\x8e\xde\x83\x7f\xe0\x55"
        "\x5f\xf8\x9f\x21\xd0\xf7\x6e\xcc\x1a\x99\xf3\x1f\xdb\xc4\xd4\x0f\xc2\x06\x85\xcb\x5f\x76"
        "\x48\x68\x1e\x94\x2d\x2a\xd7\x7f\xc2\x25\xa5\xe5\x03\xc6\x7b\x58\x01\x9f\x57\xde\x74\x00"
        "\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        165);
    return png;
}

using crest::peer::PercentSafe;

Response JsonAnswer(const Json::Value& value, bool percent_safe) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    w["emitUTF8"] = true;
    Response r;
    r.body = Json::writeString(w, value);
    if (percent_safe) r.body = PercentSafe(r.body);
    return r;
}

// Success is the text "0", not a number, and "data" may be a list or a plain text, as the caller
// needs.
Response WebApi(const std::string& error, const Json::Value& data) {
    Json::Value v(Json::objectValue);
    v["error"] = error;
    v["data"] = data;
    return JsonAnswer(v, true);
}

Response WebApiError(const std::string& message) {
    Json::Value v(Json::objectValue);
    v["error"] = message;
    return JsonAnswer(v, true);  // no "data": the call fails
}

// Here the code is a number and 0 means success. Failures keep HTTP status 200 and still have a
// "data" key, which is null when the caller passes Json::Value().
Response Rest(int code, const Json::Value& data) {
    Json::Value v(Json::objectValue);
    v["code"] = code;
    v["message"] = code == 0 ? "Success" : "Failed";
    v["data"] = data;
    return JsonAnswer(v, true);
}

// The outcome is told by "Msg" alone, with HTTP status 200 either way. Unlike the other envelopes,
// this one is not percent-escaped.
Response TeachPlan(const std::string& msg, const Json::Value& data) {
    Json::Value v(Json::objectValue);
    v["Msg"] = msg;
    v["Data"] = data;
    return JsonAnswer(v, false);
}

std::string HostOf(const Request& req) {
    auto it = req.headers.find("host");
    return it == req.headers.end() ? "127.0.0.1" : it->second;
}

using crest::peer::SplitText;

// PhotoPath is an absolute address on the host the client used, so it can be fetched from this
// peer. The id in its query sets the pupils' addresses apart, though Photo returns one picture for
// all of them.
Json::Value Pupil(const Request& req, const std::string& id, const std::string& name,
                  const std::string& gender) {
    Json::Value p;
    p["UserID"] = id;
    p["UserName"] = name;
    p["Gender"] = gender;
    p["PhotoPath"] = "http://" + HostOf(req) + "/classmodule/photo.png?id=" + id;
    return p;
}

Response CourseStudents(const Request& req) {
    if (req.Param("method") != "GetCourseStudents" || req.Param("token").empty()) {
        return WebApiError("token invalid");
    }
    // "course|course class|": the class module names both, the subject
    // tools' questioning the course class alone ("|course class|").
    const std::vector<std::string> f = SplitText(req.Param("params"), '|');
    // "YW07|CC701|" splits into "YW07", "CC701" and an empty last part, which is why three parts
    // are expected for two values. Only the middle one, the course class, must be filled.
    if (f.size() != 3 || f[1].empty()) return WebApiError("params invalid");
    Json::Value data(Json::arrayValue);
    for (const crest::peer::DemoPupil& pupil : crest::peer::DemoPupils()) {
        Json::Value p = Pupil(req, pupil.id, pupil.name, pupil.gender);
        // The id is the one asked for, so the caller can match the answer to its request; the
        // pupils and the class name stay the same for every id.
        p["CourseClassID"] = f[1];
        p["CourseClassName"] = "七年级1班语文";
        data.append(p);
    }
    return WebApi("0", data);
}

// The token is checked before the method, so a call lacking both gets "token invalid". Any token
// that is not empty will do.
Response UserInfo(const Request& req) {
    if (req.Param("token").empty()) return WebApiError("token invalid");
    const std::string method = req.Param("method");
    const std::vector<std::string> f = SplitText(req.Param("params"), '|');
    if (method == "GetStudent") {
        // Nine parts mean exactly eight '|' in "params". The third part is the class id, which is
        // required and is echoed in the answer.
        if (f.size() != 9 || f[2].empty()) return WebApiError("params invalid");
        Json::Value data(Json::arrayValue);
        // One fixed pupil who does not come from DemoPupils, so the class size setting leaves this
        // answer unchanged.
        Json::Value p = Pupil(req, "ST101", "陈静", "女");
        p["ClassID"] = f[2];
        p["ClassName"] = "七年级2班";
        data.append(p);
        return WebApi("0", data);
    }
    if (method == "GetClass") {
        // Only the number of parts counts here, three '|' in all; their contents are not read.
        if (f.size() != 4) return WebApiError("params invalid");
        Json::Value data(Json::arrayValue);
        // The first pass gives "C701", "七年级1班" and "七(1)". OrderNo is sent as text, not as a
        // number.
        for (int i = 1; i <= 2; ++i) {
            Json::Value c;
            c["ClassID"] = "C70" + std::to_string(i);
            c["ClassName"] = "七年级" + std::to_string(i) + "班";
            c["ClassNameQM"] = "七(" + std::to_string(i) + ")";
            c["GradeID"] = "G07";
            c["OrderNo"] = std::to_string(i);
            c["UpdateTime"] = "2024-09-01 08:00:00";
            c["GlobalGrade"] = "7";
            data.append(c);
        }
        return WebApi("0", data);
    }
    return WebApiError("unknown method");
}

// FtpUrl is left out altogether when the address is empty, as for a folder. The type is a text
// here, while SubDirs sends numbers under keys that start in lower case.
Json::Value DirEntry(const char* id, const char* name, const char* type, const std::string& url) {
    Json::Value e;
    e["ResID"] = id;
    e["ResName"] = name;
    e["ResType"] = type;
    if (!url.empty()) e["FtpUrl"] = url;
    return e;
}

Response Dir(const Request& req) {
    const std::string method = req.Param("method");
    const std::vector<std::string> f = SplitText(req.Param("params"), '|');
    if (method == "GetTeacherDirID") {
        // "T001|2" is accepted and gives the folder id "DIR-T001". Any second part other than "2"
        // is refused.
        if (f.size() != 2 || f[0].empty() || f[1] != "2") return WebApiError("params invalid");
        return WebApi("0", "DIR-" + f[0]);
    }
    if (method == "GetDirResInfo") {
        if (f.size() != 4 || f[0].empty()) return WebApiError("params invalid");
        Json::Value data(Json::arrayValue);
        data.append(DirEntry("D1", "第一周", "0", ""));
        // The requested folder id becomes part of the file's path: "DIR-T001" leads to
        // "/Record/DIR-T001/lesson1.mp4".
        data.append(DirEntry("F1", "语文第一课.mp4", "1",
                             "ftp://$:$@" + HostOf(req) + "/Record/" + f[0] + "/lesson1.mp4"));
        return WebApi("0", data);
    }
    return WebApiError("unknown method");
}

Response ClassroomDirs(const Request& req) {
    // Json::Value() is null, so a refused call still has all three keys, with code 1.
    if (req.Param("userId").empty()) return Rest(1, Json::Value());
    Json::Value data(Json::arrayValue);
    Json::Value room;
    room["resID"] = "R101";
    room["resName"] = "101多媒体教室";
    data.append(room);
    return Rest(0, data);
}

Response SubDirs(const Request& req) {
    if (req.Param("dirID").empty() || req.Param("TeacherID").empty()) return Rest(1, Json::Value());
    Json::Value data(Json::arrayValue);
    Json::Value folder;
    // The ids are derived from the parent: "D1" gives the folder "D1-1" and the file "D1-2".
    // Asking for "D1-1" in turn gives "D1-1-1", so a client can go down as many levels as it
    // likes.
    folder["resID"] = req.Param("dirID") + "-1";
    folder["resName"] = "第二周";
    folder["resType"] = 0;
    data.append(folder);
    Json::Value file;
    file["resID"] = req.Param("dirID") + "-2";
    file["resName"] = "数学第三课.mp4";
    file["resType"] = 1;
    file["ftpUrl"] = "ftp://$:$@" + HostOf(req) + "/Record/lesson3.mp4";
    data.append(file);
    return Rest(0, data);
}

// rfind with position 0 tries the start of the text only, which makes it a prefix test. The prefix
// has 8 characters, so a size above 8 means at least one character of token; its value is not
// compared with anything.
bool HasToken(const Request& req) {
    auto it = req.headers.find("authorization");
    return it != req.headers.end() && it->second.rfind("X-Token=", 0) == 0 && it->second.size() > 8;
}

Response Textbooks(const Request& req) {
    if (!HasToken(req)) return TeachPlan("token invalid", Json::Value());
    Json::Value book;
    book["BookId"] = "B01";
    book["BookName"] = "语文七年级上册";
    book["GradeId"] = "G07";
    book["IsCurrentTermBook"] = true;
    Json::Value data;
    // A null Json::Value turns into an object at the first key access and into an array at the
    // first append, so neither needs to be set up beforehand.
    data["List"].append(book);
    return TeachPlan("success", data);
}

Response BookInfo(const Request& req) {
    if (!HasToken(req) || req.Param("bookId").empty()) return TeachPlan("error", Json::Value());
    Json::Value unit;
    unit["UnionId"] = "U1";
    unit["UnionName"] = "第一单元";
    Json::Value chapter;
    chapter["UnionId"] = "U1C1";
    chapter["UnionName"] = "春";
    // The chapters sit inside their unit, and the unit is copied into the list by append, so it
    // must be complete before that.
    unit["chapters"].append(chapter);
    Json::Value data(Json::arrayValue);
    data.append(unit);
    return TeachPlan("success", data);
}

Response PlanList(const Request& req) {
    if (!HasToken(req)) return TeachPlan("error", Json::Value());
    Json::Value data;
    const struct {
        const char* id;
        int type;
        const char* name;
    } entries[] = {{"P1", 3, "课件"}, {"P2", 1, "第一课教案包"}, {"P3", 2, "春.docx"}};
    for (const auto& e : entries) {
        Json::Value item;
        item["FloderOrTeachPlanID"] = e.id;
        item["FloderOrTeachPlanType"] = e.type;
        item["FloderOrTeachPlanName"] = e.name;
        item["ResourceTypeName"] = "教案";
        item["DownloadUrl"] =
            std::string("http://res/Download.ashx?params=plans/") + e.id + ".docx|" + e.id;
        data["List"].append(item);
    }
    return TeachPlan("success", data);
}

Response PackageFiles(const Request& req) {
    if (!HasToken(req) || req.Param("TeachPlanID").empty())
        return TeachPlan("error", Json::Value());
    Json::Value file;
    file["FileID"] = "PF1";
    file["FileName"] = "春.pptx";
    file["FileUrl"] = "http://" + HostOf(req) + "/plans/spring.pptx";
    Json::Value package;
    package["FileList"].append(file);
    Json::Value data;
    // Files are nested two lists deep: the answer holds a list of packages, and each package has
    // its own FileList.
    data["TeachPlanPackageInfo"].append(package);
    return TeachPlan("success", data);
}

// Sent as raw bytes with its own content type, outside the JSON helpers, since percent escaping
// would damage the picture.
Response Photo(const Request&) {
    Response r;
    r.body = PhotoPng();
    r.content_type = "image/png";
    return r;
}

}  // namespace

// The table matches whole paths, so handlers that serve several calls, such as UserInfo and Dir,
// are added once and choose by the "method" query value. The REST and teaching-plan calls have a
// path each.
PEER_ENDPOINT_GROUP(classmodule) {
    table.add("GET", "/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx", CourseStudents);
    table.add("GET", "/UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx", UserInfo);
    table.add("GET", "/Orbhall/WebApi/Dir.ashx", Dir);
    table.add("GET", "/api/record/resource/getclassroomnamedir", ClassroomDirs);
    table.add("GET", "/api/record/resource/getsubdirinfo", SubDirs);
    const std::string plan = "/TeachPlan/TeachingPlan/";
    table.add("GET", plan + "GetTextbookList", Textbooks);
    table.add("GET", plan + "GetBookInfo", BookInfo);
    table.add("GET", plan + "SearchFloderOrTeachingPlanListNoPage", PlanList);
    table.add("GET", plan + "SearchCatalogAndFloderFileList", PackageFiles);
    table.add("GET", "/classmodule/photo.png", Photo);
}
