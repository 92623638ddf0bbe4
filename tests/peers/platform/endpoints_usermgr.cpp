// The user login service, "UserMgr/Login/Api/Login.ashx": one GET endpoint
// whose "method" parameter picks GetTokenByMac, GetUserInfo, TokenCheck,
// Login or Logout, answering with short texts:
//
//   "{"status":0},{payload}"   success; "{"status":1},{}" failure
//   "{0},{True}" / "{1},{False}"  TokenCheck and Logout (token as "token" or "Token")
//
// Login takes "account|digest|SysID| mode|ip|mac|os" (fields split at the
// raw '|' before decoding) and answers the payload "1|token", "4|address"
// (the account "elsewhere01") or "2|message". The accounts below know the
// digest of "123456"; a login registers its MAC, for which GetTokenByMac
// then hands out the token. Tests override any answer with SetAnswer.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "endpoint_table.h"
#include "login_tokens.h"
#include "query_string.h"

namespace {

// The password digest of "123456": its MD5 text reversed.
constexpr const char* kDigest123456 = "e388f02f750e65ebba95ab9493cda01e";

struct Account {
    std::string digest;
    std::vector<std::string> fields;  // the 19 values of GetUserInfo
};

std::map<std::string, Account>& Accounts() {
    static std::map<std::string, Account> accounts = {
        {"teacher01",
         {kDigest123456,
          {"teacher01", "王老师", "男", "g7", "初中>七年级", "tg1/tg2", "语文组/备课组", "1",
           "100000", "http://127.0.0.1/photo/teacher01.png", "2024-03-01 08:00:00", "127.0.0.1",
           "wang", "教书育人", "s001", "2024-03-01", "c01", "语文", "info"}}},
        {"elsewhere01", {kDigest123456, {}}},
    };
    return accounts;
}

std::map<std::string, std::string> g_token_owner;  // token -> account
std::map<std::string, std::string> g_mac_token;    // MAC address -> token
int g_serial = 0;

std::string Encode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string("-_.!~*'()").find(static_cast<char>(c)) != std::string::npos;
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

crest::peer::Response Text(const std::string& body) {
    crest::peer::Response r;
    r.body = body;
    r.content_type = "text/plain; charset=utf-8";
    return r;
}

crest::peer::Response Ok(const std::string& payload) {
    return Text("{\"status\":0},{" + payload + "}");
}
crest::peer::Response Failed() { return Text("{\"status\":1},{}"); }
crest::peer::Response Truth(bool yes) { return Text(yes ? "{0},{True}" : "{1},{False}"); }

// The raw value of "params" in the query, still percent-encoded.
std::string RawParams(const std::string& raw_query) {
    std::size_t start = 0;
    while (start <= raw_query.size()) {
        std::size_t end = raw_query.find('&', start);
        if (end == std::string::npos) end = raw_query.size();
        if (raw_query.compare(start, 7, "params=") == 0)
            return raw_query.substr(start + 7, end - start - 7);
        start = end + 1;
    }
    return {};
}

std::vector<std::string> SplitRaw(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        pieces.push_back(crest::peer::PercentDecode(text.substr(start, at - start)));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

crest::peer::Response Login(const crest::peer::Request& req) {
    std::vector<std::string> f = SplitRaw(RawParams(req.raw_query), '|');
    if (f.size() != 7) return Failed();
    auto account = Accounts().find(f[0]);
    if (account == Accounts().end() || account->second.digest != f[1])
        return Ok("2|" + Encode("用户名或密码错误"));
    if (f[0] == "elsewhere01") return Ok("4|" + Encode("10.20.30.40"));
    char token[64];
    std::snprintf(token, sizeof token, "tk%04d%s", ++g_serial, "a1b2c3d4e5f6");
    g_token_owner[token] = f[0];
    if (!f[5].empty()) g_mac_token[f[5]] = token;
    return Ok("1|" + Encode(token));
}

crest::peer::Response Dispatch(const crest::peer::Request& req) {
    const std::string method = req.Param("method");
    if (method.empty()) return Text("Login service");
    if (method == "GetTokenByMac") {
        auto found = g_mac_token.find(req.Param("params"));
        return found == g_mac_token.end() ? Failed() : Ok(found->second);
    }
    if (method == "GetUserInfo") {
        auto owner = g_token_owner.find(req.Param("Token"));
        if (owner == g_token_owner.end()) return Failed();
        std::string payload;
        for (const std::string& value : Accounts()[owner->second].fields)
            payload += (payload.empty() ? "" : ",") + Encode(value);
        return Ok(payload);
    }
    const std::string token = req.Has("token") ? req.Param("token") : req.Param("Token");
    if (method == "TokenCheck") return Truth(g_token_owner.count(token) != 0);
    if (method == "Logout") {
        bool known = g_token_owner.erase(token) != 0;
        for (auto it = g_mac_token.begin(); it != g_mac_token.end();)
            it = it->second == token ? g_mac_token.erase(it) : std::next(it);
        return Truth(known);
    }
    if (method == "Login") return Login(req);
    return Failed();
}

}  // namespace

namespace crest::peer {

std::optional<std::vector<std::string>> LoginTokenUser(const std::string& token) {
    auto owner = g_token_owner.find(token);
    if (owner == g_token_owner.end()) return std::nullopt;
    return Accounts()[owner->second].fields;
}

}  // namespace crest::peer

PEER_ENDPOINT_GROUP(usermgr) { table.add("GET", "/UserMgr/Login/Api/Login.ashx", &Dispatch); }
