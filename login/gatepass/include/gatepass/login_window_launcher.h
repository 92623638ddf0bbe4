#pragma once
// The seam between DoLogin and the login window. The component hands the
// window a LoginWindowHost for the thread's login; the window shows itself
// modally and returns when it has closed. Until the window is built, the
// default launcher closes at once without a login.
//
// Header-only interfaces: a launcher built outside the component (a test)
// calls the component only through these virtual functions.

#include <string>

#include "gatepass/login_base.h"
#include "gatepass/login_info_file.h"

namespace gatepass {

enum class AccountLoginOutcome {
    kLoggedIn,        // token stored, user read, watch started, login remembered
    kNoAnswer,        // empty reply or a status other than "0": "登录异常，请重新再试！"
    kMalformed,       // a reply of status "0" that cannot be read (an unexpected failure)
    kElsewhere,       // code "4": text is the other computer's address
    kRefused,         // any other code: text is the service's message
    kUserUnreadable,  // the service took the login but the user cannot be read
};

struct AccountLoginResult {
    AccountLoginOutcome outcome = AccountLoginOutcome::kNoAnswer;
    std::string text;
};

// What the login window may do with the thread's login.
class LoginWindowHost {
  public:
    virtual ~LoginWindowHost() = default;
    virtual LoginBase& state() = 0;
    // The account login (login mode " 1") with the password digest; sets
    // LoginSucceeded only when the user could be read.
    virtual AccountLoginResult LoginWithAccount(const std::string& account,
                                                const std::string& digest,
                                                bool remember_password) = 0;
    // The pass-phrase login: true, with LoginSucceeded set, when `typed`
    // equals the text value "LoginPwd" of the Login key. `error` gets the
    // text of an unexpected failure (the error log could not be written).
    virtual bool LoginWithPassPhrase(const std::string& typed, std::string* error) = 0;
    virtual LoginInfoRecord ReadLoginInfo() = 0;
    virtual std::string PasswordDigest(const std::string& password) = 0;
};

class LoginWindowLauncher {
  public:
    virtual ~LoginWindowLauncher() = default;
    // Shows the window modally; returns when it has closed. False, with the
    // reason in *error, when it could not be made or shown.
    virtual bool ShowModal(LoginWindowHost& host, std::string* error) = 0;
};

// The launcher DoLogin uses in this process (not owned; it must outlive its
// use). nullptr restores the default.
void SetLoginWindowLauncher(LoginWindowLauncher* launcher);
LoginWindowLauncher& CurrentLoginWindowLauncher();
// The launcher used when none is set (not owned): the component library puts
// its login window here; nullptr restores "closes without login".
void SetDefaultLoginWindowLauncher(LoginWindowLauncher* launcher);

}  // namespace gatepass

// The same, exported by libgatepass.so for hosts and tests that load it.
extern "C" void GatepassSetLoginWindowLauncher(gatepass::LoginWindowLauncher* launcher);
