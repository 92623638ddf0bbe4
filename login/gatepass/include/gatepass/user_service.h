#pragma once
// The user service's web methods ("UserMgr/Login/Api/Login.ashx") and the
// routines of the component that call them. All run synchronously on the
// thread that owns the login state; none throws, shows or logs anything.

#include <functional>
#include <optional>
#include <string>

#include "gatepass/http_get_text.h"
#include "gatepass/login_base.h"
#include "gatepass/login_info_file.h"

namespace gatepass {

inline constexpr const char* kServicePath = "UserMgr/Login/Api/Login.ashx";

// The login mode the Login method carries: " 1" from the login window, " 2"
// from a re-login without a window.
enum class LoginMode { kWindow = 1, kReLogin = 2 };

// What a Login request came to.
struct LoginReply {
    enum class Kind {
        kNoAnswer,   // empty reply or a status other than "0"
        kMalformed,  // status "0" but no usable payload
        kSuccess,    // code "1": text is the new token
        kElsewhere,  // code "4": text is the other computer's address
        kRefused,    // any other code: text is the service's message
    };
    Kind kind = Kind::kNoAnswer;
    char code = '\0';
    std::string text;
};

// The 19 values of a GetUserInfo payload (separated by ",", each decoded;
// more are ignored); nullopt when fewer come, one cannot be decoded, or the
// user's type or class is no number of its size.
std::optional<UserFields> ParseUserFields(const std::string& payload);

// Turns the token watch on and off for the routines that must.
class WatchSwitch {
  public:
    virtual ~WatchSwitch() = default;
    virtual void StartTokenWatch() = 0;
    virtual void StopTokenWatch() = 0;
};

class UserService {
  public:
    UserService(LoginBase& state, WatchSwitch& watch, HttpSettings http, LoginInfoFile login_info)
        : state_(state),
          watch_(watch),
          http_(std::move(http)),
          login_info_(std::move(login_info)) {}

    // The url of a web method: ServerAddr + the service path + "?method=" +
    // name + "&DataType=string&params=" + params.
    std::string MethodUrl(const std::string& method, const std::string& params) const;
    std::string ServiceUrl() const { return state_.ServerAddr() + kServicePath; }

    // The current token when one is held, else the one the service hands out
    // for this computer's MAC address (no request without a MAC); empty when none.
    std::string CallGetTokenByMac();
    // Fills the user fields; on any failure empties the token and the user fields.
    bool CallGetUserInfo();
    // True when the (held or MAC) token is confirmed; on failure empties the
    // token and the user fields.
    bool CallTokenCheck();
    // Logs in again with the remembered account and digest (only when no
    // token is held).
    bool CallReLogin();
    // Logs out; the token and user fields are empty afterwards whatever the service says.
    bool CallLogout();

    // Sends the Login method with these values and reads its reply.
    LoginReply SendLogin(const std::string& account, const std::string& digest, LoginMode mode);

    const HttpSettings& http() const { return http_; }
    const LoginInfoFile& login_info() const { return login_info_; }
    LoginBase& state() { return state_; }

  private:
    std::string Get(const std::string& url) const { return HttpGetText(url, http_); }
    void Expire();

    LoginBase& state_;
    WatchSwitch& watch_;
    HttpSettings http_;
    LoginInfoFile login_info_;
};

}  // namespace gatepass
