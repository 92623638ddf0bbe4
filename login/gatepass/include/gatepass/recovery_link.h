#pragma once
// The forgot-password link of the login window: the platform's recovery page,
// opened in the user's browser.

#include <string>

namespace gatepass {

inline constexpr const char* kRecoveryPagePath = "UserMgr/Login/GetPwdBack/CheckUserID.aspx";

// ServerAddr + the recovery page's path.
std::string RecoveryPageUrl(const std::string& server_addr);

// True for an absolute http or https address with a host and no blanks or
// control characters: the only kind of text handed to the desktop's opener.
bool IsWebAddress(const std::string& url);

// Opens the recovery page through the desktop's opener (one argument, no
// shell). False, logged, when the address is not a web address or the
// opener could not be started.
bool OpenRecoveryPage(const std::string& server_addr);

}  // namespace gatepass
