#pragma once
// Masking of secrets in texts about to be logged. Every log line writer of the
// suite passes its line through MaskSecrets, so tokens in logged URLs and
// passwords in logged texts never reach a file.

#include <string>
#include <string_view>

namespace crest::log {

// What a masked value is replaced with.
inline constexpr std::string_view kMasked = "***";

// True for a name that holds a secret: it ends, in any case, in "token",
// "password", "passwd" or "pwd" ("token", "access_token", "LoginPwd", ...).
bool IsSecretName(std::string_view name);

// Replaces the values of secret names with kMasked in these forms:
//   name=value            (URL queries, form bodies; up to '&', ';', blank, quote, '<', '>' or '#')
//   "name":"value"        (JSON, also with escaped quotes inside a JSON string, and bare values)
//   <name>value</name>    (XML elements)
//   name: value           (header and text lines)
// and also the credential after "Bearer " and the password of a URL's
// "user:password@" part. Everything else is kept byte for byte.
// Then every value given to AddSecretValue is masked wherever it stands.
std::string MaskSecrets(std::string_view text);

// A secret known by its value rather than by a name beside it (a configured
// password, the logged-in user's token), masked in every later line that
// MaskSecrets sees. Empty values are ignored; values are kept for the life
// of the process. Thread-safe.
void AddSecretValue(std::string_view value);

// Masks only the values of AddSecretValue.
std::string MaskSecretValues(std::string text);

// A recorded-centre material path ("ftp://host:port/path$user$password") as
// logs show it: what follows the second '$' (the password) is kMasked. A
// text with fewer than two '$' comes back unchanged.
std::string MaskRecordedCenterPath(std::string_view path);

}  // namespace crest::log
