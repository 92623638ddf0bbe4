#pragma once
// The URL codec of the web-service calls: query values are encoded with
// UrlEncode, and every answer of the HTTP service is decoded with UrlDecode.

#include <string>
#include <string_view>

namespace crest::http {

// The value of two hexadecimal digits, either case. A first character that is
// not a digit counts as 15; a second one that is not makes the result 0xFF.
unsigned char HexPairToByte(char high, char low);

// The form of a query value: the ANSI text is converted to UTF-8; ASCII
// letters and digits stay, white space becomes '+', every other byte becomes
// '%' and two upper-case hexadecimal digits.
std::string UrlEncode(std::string_view ansi);

// Percent-decoding only: "%XY" gives that byte, '+' a space. A '%' with fewer
// than two characters behind it is kept as it stands.
std::string UrlDecodeBytes(std::string_view bytes);

// UrlDecodeBytes, then UTF-8 to the ANSI code page, up to the first zero byte.
std::string UrlDecode(std::string_view bytes);

}  // namespace crest::http
