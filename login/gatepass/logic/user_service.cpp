#include "gatepass/user_service.h"

#include <charconv>
#include <limits>
#include <vector>

#include "gatepass/mac_addr_helper.h"
#include "gatepass/service_codec.h"

namespace gatepass {
namespace {

constexpr std::size_t kUserFieldCount = 19;

// A decimal number with an optional sign and surrounding blanks, within [low, high].
std::optional<std::int32_t> ParseNumber(const std::string& text, std::int64_t low,
                                        std::int64_t high) {
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    std::string_view digits(text.data() + first, last - first + 1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < low || value > high)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<UserFields> ParseUserFields(const std::string& payload) {
    std::vector<std::string> values = SplitText(payload, ",");
    if (values.size() < kUserFieldCount) return std::nullopt;
    std::vector<std::string> decoded;
    for (std::size_t i = 0; i < kUserFieldCount; ++i) {
        std::optional<std::string> value = DecodeComponent(values[i]);
        if (!value) return std::nullopt;
        decoded.push_back(std::move(*value));
    }
    std::optional<std::int32_t> type =
        ParseNumber(decoded[7], std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max());
    std::optional<std::int32_t> user_class =
        ParseNumber(decoded[8], std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max());
    if (!type || !user_class) return std::nullopt;
    UserFields user;
    user.UserID = decoded[0];
    user.UserName = decoded[1];
    user.Gender = decoded[2];
    user.GradeID = decoded[3];
    user.GradeName = decoded[4];
    user.GroupID = decoded[5];
    user.GroupName = decoded[6];
    user.UserType = *type;
    user.UserClass = *user_class;
    user.PhotoPath = decoded[9];
    user.PreLoginTime = decoded[10];
    user.PreLoginIP = decoded[11];
    user.ShortName = decoded[12];
    user.Sign = decoded[13];
    user.SchoolID = decoded[14];
    user.UpdateTime = decoded[15];
    user.SubjectIDs = decoded[16];
    user.SubjectNames = decoded[17];
    user.LoginInfo = decoded[18];
    return user;
}

namespace {

bool SaysTrue(const std::string& reply) {
    return !reply.empty() && LowerAscii(reply).find("true") != std::string::npos;
}

}  // namespace

std::string UserService::MethodUrl(const std::string& method, const std::string& params) const {
    return ServiceUrl() + "?method=" + method + "&DataType=string&params=" + params;
}

void UserService::Expire() {
    state_.SetToken({});
    state_.ClearUser();
}

std::string UserService::CallGetTokenByMac() {
    if (!state_.Token().empty()) return state_.Token();
    std::string mac = GetMacAddress();
    if (mac.empty()) return {};
    std::optional<std::string> encoded = EncodeComponent(mac);
    if (!encoded) return {};
    std::optional<ServiceReply> reply =
        ParseServiceReply(Get(MethodUrl("GetTokenByMac", *encoded)));
    if (!reply || reply->status != '0') return {};
    return reply->payload;
}

bool UserService::CallGetUserInfo() {
    if (state_.Token().empty()) return false;
    std::optional<std::string> token = EncodeComponent(state_.Token());
    std::optional<ServiceReply> reply;
    if (token)
        reply =
            ParseServiceReply(Get(MethodUrl("GetUserInfo", state_.SysID() + "&Token=" + *token)));
    std::optional<UserFields> user;
    if (reply && reply->status == '0') user = ParseUserFields(reply->payload);
    if (!user) {
        // A record cut short or from an expired token is nobody's: keep no part of it.
        Expire();
        return false;
    }
    state_.set_user(std::move(*user));
    return true;
}

bool UserService::CallTokenCheck() {
    if (state_.Token().empty()) state_.SetToken(CallGetTokenByMac());
    if (state_.Token().empty()) {
        Expire();
        return false;
    }
    std::optional<std::string> token = EncodeComponent(state_.Token());
    if (token && SaysTrue(Get(MethodUrl("TokenCheck", state_.SysID() + "&token=" + *token))))
        return true;
    Expire();
    return false;
}

LoginReply UserService::SendLogin(const std::string& account, const std::string& digest,
                                  LoginMode mode) {
    LoginReply result;
    const std::string fields[] = {account, digest, GetLocalIP(), GetMacAddress(),
                                  OperatingSystemText()};
    std::string encoded[5];
    for (int i = 0; i < 5; ++i) {
        std::optional<std::string> e = EncodeComponent(fields[i]);
        if (!e) {
            result.kind = LoginReply::Kind::kMalformed;
            return result;
        }
        encoded[i] = std::move(*e);
    }
    std::string params = encoded[0] + "|" + encoded[1] + "|" + state_.SysID() + "| " +
                         std::to_string(static_cast<int>(mode)) + "|" + encoded[2] + "|" +
                         encoded[3] + "|" + encoded[4];
    std::optional<ServiceReply> reply = ParseServiceReply(Get(MethodUrl("Login", params)));
    if (!reply || reply->status != '0') return result;  // kNoAnswer
    if (reply->payload.size() < 2) {
        result.kind = LoginReply::Kind::kMalformed;
        return result;
    }
    result.code = reply->payload[0];
    std::optional<std::string> text = DecodeComponent(std::string_view(reply->payload).substr(2));
    if (!text) {
        result.kind = LoginReply::Kind::kMalformed;
        return result;
    }
    result.text = std::move(*text);
    result.kind = result.code == '1'   ? LoginReply::Kind::kSuccess
                  : result.code == '4' ? LoginReply::Kind::kElsewhere
                                       : LoginReply::Kind::kRefused;
    return result;
}

bool UserService::CallReLogin() {
    if (!state_.Token().empty()) return false;
    LoginInfoRecord record = login_info_.Read();
    if (record.Account.empty() || record.PasswordDigest.empty()) return false;
    watch_.StopTokenWatch();
    LoginReply reply = SendLogin(record.Account, record.PasswordDigest, LoginMode::kReLogin);
    if (reply.kind != LoginReply::Kind::kSuccess) return false;
    state_.SetToken(reply.text);
    // A login whose user cannot be read is no login: the token is gone again.
    if (!CallGetUserInfo()) return false;
    watch_.StartTokenWatch();
    return true;
}

bool UserService::CallLogout() {
    if (state_.Token().empty()) return false;
    std::optional<std::string> token = EncodeComponent(state_.Token());
    std::string reply;
    if (token) reply = Get(MethodUrl("Logout", state_.SysID() + "&token=" + *token));
    Expire();
    bool ok = SaysTrue(reply);
    // Written back as read: creates the file when missing, seals an older plain digest.
    return login_info_.SaveLoginInfo(login_info_.Read()) && ok;
}

}  // namespace gatepass
