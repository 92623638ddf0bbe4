#pragma once
// The messages of the login window: text, title and icon of each.

#include <string>

namespace gatepass {

// The title of a message without one of its own: the component's name.
inline constexpr const char* kComponentName = "Gatepass";
inline constexpr const char* kNoticeTitle = "温馨提示";

enum class MessageIcon { kNone, kInformation };

struct LoginMessage {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::kNone;
    bool operator==(const LoginMessage&) const = default;
};

enum class LoginMessageId {
    kEnterAccount,     // account login, account empty after trimming
    kEnterPassword,    // account login, password box empty
    kAccountFormat,    // account not well formed
    kPasswordWrong,    // password not accepted by the pattern, no remembered digest
    kEnterPassPhrase,  // pass-phrase login, box empty
    kPassPhraseWrong,  // pass-phrase login, text differs from LoginPwd
    kEnterAnyText,     // any-text login, box empty
    kLoginFailed,      // Login web method: empty reply or a status other than "0"
};

LoginMessage MessageFor(LoginMessageId id);
// Result code "4": the account is logged in on the computer at `address`.
LoginMessage ElsewhereMessage(const std::string& account, const std::string& address);
// Any other result code but "1": the service's own words.
LoginMessage RefusedMessage(const std::string& reply_text);
// A failure the checks do not foresee: what failed, its number and why.
LoginMessage UnexpectedFailureMessage(const std::string& component, int number,
                                      const std::string& description);

}  // namespace gatepass
