// Sub-system discovery, the login server, the user and the token.
#include "guarded_call.h"
#include "json_answer.h"
#include "platform_get.h"
#include "web_log.h"
#include "webservices/basic_server.h"
#include "webservices/query_value.h"
#include "webservices/web_client_context.h"
#include "xml_answer.h"

namespace lectern {
namespace {

// The user record is read by position up to index 18, so a shorter answer is refused before any
// item is touched.
constexpr std::size_t kUserInfoItems = 19;

// Ends without a slash, so each path joined to it in these calls starts with "/".
std::string Host(const std::string& ip, const std::string& port) {
    return "http://" + ip + ":" + port;
}

// Relies on the default code page of EncodeQueryValue, so a UTF-8 value leaves as percent-encoded
// GBK bytes.
std::string Q(const std::string& value) { return EncodeQueryValue(value); }

}  // namespace

// The answer is a list of strings read by position: the third is the address, the fourth the
// service address. Both outputs are written only after the length check, so a failed call leaves
// them as they were.
bool GetSubSystemServerInfo(std::string ip, std::string port, std::string system_code,
                            std::string subject_code, std::string& address,
                            std::string& service_address) {
    return Guarded("GetSubSystemServerInfo", false, [&] {
        const std::string url =
            Host(ip, port) +
            "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo?sysID=" + Q(system_code) +
            "&subjectID=" + Q(subject_code);
        std::string body;
        if (PlatformGet(url, LabelledLog("GetSubSystemServerInfo"), body) != 0) return false;
        const auto items = ReadStringArray(body);
        if (!items || items->size() < 4) return false;
        address = (*items)[2];
        service_address = (*items)[3];
        return true;
    });
}

// Passing the fourth argument selects the overload below, which does the work; this one only
// supplies the real decoder component. The other overload lets a caller put in a decoder of its
// own.
bool GetLoginServer(std::string ip, std::string port, std::string& login_server) {
    return GetLoginServer(std::move(ip), std::move(port), login_server, CreateLoginServerDecoder);
}

// Fetches the encoded text, has a decoder turn it into "address|port|...", and joins the first two
// parts with ':'. The output is assigned as the last step, so each failure on the way leaves it
// unchanged.
bool GetLoginServer(std::string ip, std::string port, std::string& login_server,
                    const LoginServerDecoderFactory& decoders) {
    return Guarded("GetLoginServer", false, [&] {
        const std::string url = Host(ip, port) + "/Base/WS/Service_Basic.asmx/WS_G_GetLoginServer";
        std::string body;
        if (PlatformGet(url, LabelledLog("GetLoginServer"), body) != 0) return false;
        const auto encoded = ReadRootString(body);
        if (!encoded) {
            WebLogInfo("GetLoginServer :read xml failed!");
            return false;
        }
        // The decoder is made only once there is a text to decode. An empty factory is tested
        // first, because calling an empty std::function throws.
        std::unique_ptr<LoginServerDecoder> decoder = decoders ? decoders() : nullptr;
        if (!decoder) return false;
        const auto decoded = decoder->Decode(*encoded);
        if (!decoded) {
            WebLogError("GetLoginServer : the login server's address could not be decoded");
            return false;
        }
        // "address|port|...": a text without '|' names no server.
        const std::size_t first = decoded->find('|');
        if (first == std::string::npos) {
            WebLogError("GetLoginServer : the decoded login server holds no '|': " + *decoded);
            return false;
        }
        // For "host|8080|x" the first '|' is at 4, rest is "8080|x" and the result is "host:8080".
        // Without a second '|' find gives npos, and substr then takes all of rest as the port.
        const std::string rest = decoded->substr(first + 1);
        login_server = decoded->substr(0, first) + ":" + rest.substr(0, rest.find('|'));
        return true;
    });
}

bool WS_UserMgr_G_GetUserInfo(std::string ip, std::string port, std::string token,
                              std::string system_code, UserInfo& user) {
    return Guarded("WS_UserMgr_G_GetUserInfo", false, [&] {
        const std::string url = Host(ip, port) +
                                "/UserMgr/Login/WS/Login.asmx/WS_G_GetUserInfo?Token=" + Q(token) +
                                "&SysID=" + Q(system_code);
        std::string body;
        if (PlatformGet(url, LabelledLog("WS_UserMgr_G_GetUserInfo"), body) != 0) return false;
        const auto items = ReadStringItems(body);
        if (!items || items->size() < kUserInfoItems) return false;
        const auto& s = *items;
        // Filled apart from the caller's record, which is replaced in one move at the end and so
        // never holds a mix of two users.
        UserInfo filled;
        filled.UserID = s[0];
        filled.UserName = s[1];
        filled.Gender = s[2];
        filled.GradeID = s[3];
        filled.GradeName = s[4];
        filled.GroupID = s[5];
        filled.GroupName = s[6];
        filled.UserType = LeadingInt(s[7]);
        filled.UserClass = LeadingInt(s[8]);
        filled.PhotoPath = s[9];
        filled.PreLoginTime = s[10];
        filled.PreLoginIP = s[11];
        filled.ShortName = s[12];
        filled.Sign = s[13];
        filled.SchoolID = s[14];
        filled.UpdateTime = s[15];
        // The token comes from the caller, not from the answer, so the item numbers run on from 15
        // to 16 around it.
        filled.Token = token;
        filled.SubjectIDs = s[16];
        filled.SubjectNames = s[17];
        filled.LoginInfo = s[18];
        // This and CardRandom are fixed values set here; the answer has no item for them.
        filled.LoginType = 1;
        filled.CardRandom = 0;
        user = std::move(filled);
        return true;
    });
}

// Tells a platform that did not answer from one that refused the token, so a caller can treat a
// network failure differently from an invalid login.
TokenState CheckToken(std::string ip, std::string port, std::string token) {
    return Guarded("TokenCheck", TokenState::kNoAnswer, [&] {
        // The product code needs no encoding, since it is either "D32" or "D00".
        const std::string url = Host(ip, port) + "/UserMgr/Login/Api/Login.ashx?Token=" + Q(token) +
                                "&method=TokenCheck&DataType=string&params=" + RunningProductCode();
        std::string body;
        if (PlatformGet(url, {}, body) != 0) {
            WebLogError("TokenCheck failed: the platform at " + ip + ":" + port +
                        " did not answer");
            return TokenState::kNoAnswer;
        }
        // The whole body must match exactly; an additional blank or another letter case already
        // counts as a refusal.
        if (body == "{0},{True}") return TokenState::kValid;
        WebLogInfo("TokenCheck failed" + body);
        return TokenState::kRefused;
    });
}

// Folds "no answer" and "refused" into false. Callers that must tell them apart use CheckToken.
bool TokenCheck(std::string ip, std::string port, std::string token) {
    return CheckToken(std::move(ip), std::move(port), std::move(token)) == TokenState::kValid;
}

bool WS_G_GetSysConfigInfo(std::string ip, std::string port, std::string& config) {
    return Guarded("WS_G_GetSysConfigInfo", false, [&] {
        const std::string url =
            Host(ip, port) + "/Base/WS/Service_Basic.asmx/WS_G_GetSysConfigInfo";
        std::string body;
        if (PlatformGet(url, LabelledLog("WS_G_GetSysConfigInfo"), body) != 0) {
            WebLogInfo("WS_G_GetSysConfigInfo failed!" + body);
            return false;
        }
        const auto items = ReadStringArray(body);
        if (!items) return false;
        // An empty list still counts as success but leaves config untouched, so the caller should
        // set it beforehand. Items after the first are ignored.
        if (!items->empty()) config = items->front();
        return true;
    });
}

}  // namespace lectern
