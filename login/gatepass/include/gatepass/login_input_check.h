#pragma once
// The input patterns of the login window (ECMAScript, tested on the whole text).

#include <string>

namespace gatepass {

inline constexpr const char* kAccountPattern1 = "^([a-zA-Z0-9]{1,30})$";
inline constexpr const char* kAccountPattern2 = "^([0-9_a-zA-Z]{0,30})$";
inline constexpr const char* kPasswordPattern =
    R"(^([0-9a-zA-Z`~\!@#$%\^&*\(\)_\+-={}|\[\]:\u0022;\'<>\?,.\/\\]){1,20}$)";

// The account against the first pattern, then the second: at most 30
// letters, digits or underscores (an empty text passes).
bool IsWellFormedAccount(const std::string& account);
// 1 to 20 printable ASCII characters other than the blank.
bool IsWellFormedPassword(const std::string& password);
// Without leading and trailing blanks.
std::string TrimBlanks(const std::string& text);

}  // namespace gatepass
