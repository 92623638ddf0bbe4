#pragma once
// The account with which the classroom's clients and the messaging service
// reach the teacher computer's own FTP server: settings in the registry
// store under the product key's "LocalFtp" subkey, "User" (default
// "VantaFtpUser") and "Password" (no built-in value).

#include <string>

namespace lectern {

inline constexpr const char* kLocalFtpKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\LocalFtp";
inline constexpr const char* kDefaultLocalFtpUser = "VantaFtpUser";

struct LocalFtpAccount {
    std::string user = kDefaultLocalFtpUser;
    std::string password;
};

// The stored account; a missing or empty value keeps its default. The
// password is masked in every log line from now on.
LocalFtpAccount LoadLocalFtpAccount();

}  // namespace lectern
