#include "gatepass/login_input_check.h"

#include <regex>

namespace gatepass {
namespace {

const std::regex& Pattern(const char* text) {
    // One compiled pattern per text; the three texts are constants.
    static const std::regex account1(kAccountPattern1, std::regex::ECMAScript);
    static const std::regex account2(kAccountPattern2, std::regex::ECMAScript);
    static const std::regex password(kPasswordPattern, std::regex::ECMAScript);
    if (text == kAccountPattern1) return account1;
    if (text == kAccountPattern2) return account2;
    return password;
}

}  // namespace

bool IsWellFormedAccount(const std::string& account) {
    return std::regex_search(account, Pattern(kAccountPattern1)) ||
           std::regex_search(account, Pattern(kAccountPattern2));
}

bool IsWellFormedPassword(const std::string& password) {
    return std::regex_search(password, Pattern(kPasswordPattern));
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace gatepass
