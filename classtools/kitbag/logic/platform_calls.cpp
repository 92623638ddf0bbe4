/*
 * Asks the platform over HTTP for a class's students and for the validity of a login token. A
 * roster call builds its URL, logs it with the token masked, fetches the body, has it parsed and
 * then either fills the caller's list or returns a failure code. The list changes only after a
 * well-formed answer, so on failure it still holds what the caller had in it. The token check
 * yields a plain yes or no.
 */
#include "kitbag/platform_calls.h"

#include "common/http/url_codec.h"
#include "kitbag/helpers.h"
#include "kitbag/operation_log.h"
#include "kitbag/roster_reply.h"
#include "kitbag/start_text.h"
#include "kitbag/web_client.h"

namespace kitbag {

namespace {

// The parameter texts are kept to 259 characters.
constexpr std::size_t kMaxParameterUnits = 259;

std::string CutParameters(const std::string& text) {
    return CutToUtf16Units(text, kMaxParameterUnits);
}

// The log's form of a URL that carries the token.
std::string Logged(const std::string& url, const std::string& token) {
    // The URL holds the token in encoded form, so that form is masked first: a token "a b" stands
    // there as "a+b" and a search for the raw text would miss it. The second pass covers the raw
    // form.
    return MaskToken(MaskToken(url, UrlEncodeKeepPunct(token)), token);
}

// The students of a roster answer into `list`, which is replaced only when
// the answer has the roster's shape.
int TakeRoster(const RosterReply& reply, StudentList& list) {
    // A valid roster without students therefore empties the list and returns 0. The address is
    // left blank here and is filled in when the student connects.
    list.Clear();
    for (const RosterEntry& entry : reply.students)
        list.Add(entry.id, entry.name, {}, entry.photo_path);
    return static_cast<int>(list.size());
}

}  // namespace

std::string UrlEncodeKeepPunct(std::string_view text) {
    return crest::http::PercentEncode(text, crest::http::kUnreservedMarks,
                                      crest::http::SpaceForm::kPlus);
}

int GetCourseStudents(const std::string& platform_url, const std::string& token,
                      const std::string& course_class_id, StudentList& list) {
    // Class id 12 becomes "|12|". The cut comes before the encoding, so the limit counts plain
    // characters and no percent escape is split.
    const std::string parameters = CutParameters("|" + course_class_id + "|");
    const std::string url =
        platform_url +
        "UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx?token=" + UrlEncodeKeepPunct(token) +
        "&method=GetCourseStudents&params=" + UrlEncodeKeepPunct(parameters);
    WriteOperationLog("strUrl=%s", Logged(url, token).c_str());
    std::string body;
    MakeWebClient()->SendGetRequest(url, body);
    // The outcome is judged from the body alone; the request's own result plays no part.
    const RosterReply reply = ParseRosterReply(body);
    switch (reply.kind) {
        case RosterReply::Kind::kNoJson:
            WriteOperationLog("执行Exp_GetStuInfoList失败！返回Json有误！");
            return kRosterNoJson;
        case RosterReply::Kind::kError:
            if (reply.error_code == "1") {
                WriteOperationLog("执行Exp_GetStuInfoList失败！错误码为1，参数有误");
                return kRosterParameterError;
            }
            // Code 2 differs from the remaining codes only in its log line; the caller gets the
            // same value for both.
            if (reply.error_code == "2") {
                WriteOperationLog("执行Exp_GetStuInfoList失败！错误码为2，函数不存在");
            } else {
                WriteOperationLog("执行Exp_GetStuInfoList失败！错误码为%s，函数不存在",
                                  reply.error_code.c_str());
            }
            return kRosterOtherError;
        case RosterReply::Kind::kOk:
            break;
    }
    WriteOperationLog("执行Exp_GetStuInfoList成功！返回学生个数为%zu", reply.students.size());
    return TakeRoster(reply, list);
}

int GetStudent(const std::string& platform_url, const std::string& token,
               const std::string& class_id, StudentList& list) {
    // The id sits in the third field here: class 7 becomes "||7||||||".
    const std::string parameters = CutParameters("||" + class_id + "||||||");
    const std::string url =
        platform_url + "UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx?method=GetStudent&token=" +
        UrlEncodeKeepPunct(token) + "&params=" + UrlEncodeKeepPunct(parameters);
    WriteOperationLog("获取行政班学生列表 URL：%s", Logged(url, token).c_str());
    std::string body;
    MakeWebClient()->SendGetRequest(url, body);
    const RosterReply reply = ParseRosterReply(body);
    if (reply.kind == RosterReply::Kind::kNoJson) {
        WriteOperationLog("获取行政班学生列表失败！返回Json有误！");
        return kRosterNoJson;
    }
    // A service error returns the same value as unreadable JSON, unlike in GetCourseStudents, so
    // only the log tells the two apart.
    if (reply.kind == RosterReply::Kind::kError) {
        WriteOperationLog("获取行政班学生列表失败！错误码为：%s", reply.error_code.c_str());
        return kRosterNoJson;
    }
    WriteOperationLog("获取行政班学生列表成功！返回学生个数为%zu", reply.students.size());
    return TakeRoster(reply, list);
}

bool TokenCheck(const std::string& platform_url, const std::string& token) {
    const std::string url = platform_url +
                            "UserMgr/Login/Api/Login.ashx?Token=" + UrlEncodeKeepPunct(token) +
                            "&method=TokenCheck&DataType=string&params=D00";
    WriteOperationLog("令牌认证 URL：%s", Logged(url, token).c_str());
    std::string reply;
    // Both the status and the exact reply text must match. A failed connection therefore gives
    // false just as a rejected token does.
    if (MakeWebClient()->GetResponse(url, reply) != crest::http::kHttpOk || reply != "{0},{True}") {
        WriteOperationLog("令牌认证失败！");
        return false;
    }
    return true;
}

}  // namespace kitbag
