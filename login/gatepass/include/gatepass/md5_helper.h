#pragma once
// The password digest the login sends in place of the password.

#include <string>
#include <string_view>

namespace gatepass {

// The MD5 (RFC 1321) of the text's bytes in the ANSI code page as 32 hex
// digits, reversed and in lower case; empty for an empty or blank text, or
// when the text cannot be converted.
std::string GetPasswordDigest(std::string_view utf8);

// The plain MD5 hex text of some bytes (lower case), for the digest above.
std::string Md5Hex(std::string_view bytes);

}  // namespace gatepass
