// Public's web access: one GET per call, the reply checked as JSON by one of
// three rules.
#include <json/value.h>

#include "common/http/url_codec.h"
#include "deskpanel/codecs.h"
#include "deskpanel/module_http_service.h"
#include "deskpanel/public.h"
#include "deskpanel/recorded_download.h"
#include "deskpanel/routine_log.h"
#include "json_reply.h"

namespace deskpanel {
namespace {

// Recorded-centre FTP addresses in a reply carry their account after two
// '$': the log shows each with its password masked.
std::string MaskFtpAccounts(std::string text) {
    for (std::size_t at = text.find("ftp://"); at != std::string::npos;
         at = text.find("ftp://", at + 1)) {
        std::size_t end = text.find_first_of("\"' \t\r\n<>,}", at);
        if (end == std::string::npos) end = text.size();
        text.replace(at, end - at, MaskRecordedCenterPath(text.substr(at, end - at)));
    }
    return text;
}

// Longest joined later parts, ANSI and encoded, terminator included.
constexpr std::size_t kPartsLimit = 20480;

enum class Rule { kErrorData, kCode, kMsg };

bool PassesRule(Rule rule, const Json::Value& reply) {
    if (!reply.isObject()) return false;
    switch (rule) {
        case Rule::kErrorData:
            return reply.isMember("error") && reply.isMember("data");
        case Rule::kCode: {
            const Json::Value& code = MemberOf(reply, "code");
            if (code.isNull() && !reply.isMember("code")) return true;
            return code.isInt64() && code.asInt64() == 0;
        }
        case Rule::kMsg: {
            const Json::Value& msg = MemberOf(reply, "Msg");
            return msg.isString() && msg.asString() == "success";
        }
    }
    return false;
}

// Builds the address from its parts; false (logged) when the later parts are
// too long to send whole.
bool BuildAddress(const RoutineLog& log, const std::vector<std::string>& parts, std::string* url) {
    std::string first = parts.empty() ? std::string() : parts.front();
    std::string later;
    for (std::size_t i = 1; i < parts.size(); ++i) later += parts[i];
    log.Value("获取网络数据地址:", first + later);
    if (later.empty()) {
        *url = first;
        return true;
    }
    const std::string ansi = Utf8ToAnsi(later);
    if (ansi.size() + 1 >= kPartsLimit) {
        log.Text("网络请求参数过长！");
        return false;
    }
    const std::string encoded = crest::http::UrlEncode(ansi);
    if (encoded.size() + 1 >= kPartsLimit) {
        log.Text("网络请求参数过长！");
        return false;
    }
    *url = first + encoded;
    return true;
}

int Fetch(const char* name, Rule rule, std::string& reply, const std::vector<std::string>& parts,
          const std::string* token) {
    const RoutineLog log("获取网络数据函数", name);
    log.Entry();
    reply.clear();
    std::string url;
    if (!BuildAddress(log, parts, &url)) return 0;

    ModuleHttpService service;
    const int code =
        token ? service.SendTokenGetRequest(url, *token, reply) : service.GetResponse(url, reply);
    if (code != crest::http::kHttpOk) {
        reply.clear();
        log.Value("网络请求返回的数值:", std::to_string(code));
        return 0;
    }
    // The decoded replies are ANSI; the log is UTF-8.
    log.Value("返回的网络数据:", MaskFtpAccounts(token ? reply : AnsiToUtf8(reply)));
    Json::Value json;
    if (!ParseJson(reply, &json)) {
        log.Text("Json解析失败！");
        if (rule == Rule::kMsg) log.Exit();
        return 0;
    }
    if (PassesRule(rule, json)) {
        log.Exit();
        return 1;
    }
    if (rule == Rule::kMsg) {
        log.Exit();
    } else {
        log.Text("未知错误！");
    }
    return 0;
}

}  // namespace

int Public::GetHttpServerInfo(std::string& reply, const std::vector<std::string>& parts) {
    return Fetch("GetHttpServerInfo", Rule::kErrorData, reply, parts, nullptr);
}

int Public::GetHttpServerInfoEx(std::string& reply, const std::vector<std::string>& parts) {
    return Fetch("GetHttpServerInfoEx", Rule::kCode, reply, parts, nullptr);
}

int Public::GetHttpServerInfoEx_(std::string& reply, const std::vector<std::string>& parts,
                                 std::string token) {
    return Fetch("GetHttpServerInfoEx_", Rule::kMsg, reply, parts, &token);
}

}  // namespace deskpanel
