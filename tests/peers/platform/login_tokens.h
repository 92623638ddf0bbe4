#pragma once
// The tokens the user login service has handed out, which the platform's
// other services accept as that account's.

#include <optional>
#include <string>
#include <vector>

namespace crest::peer {

// The 19 values of the account's user record for a token the login service
// handed out and has not logged out; nullopt for any other token.
std::optional<std::vector<std::string>> LoginTokenUser(const std::string& token);

}  // namespace crest::peer
