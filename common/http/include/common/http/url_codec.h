#pragma once
// The URL codec of the suite. Percent-encoding is one function whose rule
// (what stays, what a space becomes) is the caller's: the peers of the
// suite read different forms. The web-service calls encode query values
// with UrlEncode, and every answer of the HTTP service is decoded with
// UrlDecode.

#include <optional>
#include <string>
#include <string_view>

namespace crest::http {

// What becomes of white space in PercentEncode.
enum class SpaceForm {
    kPercent,         // ' ' as "%20", like any other byte
    kPlus,            // ' ' as '+'
    kPlusWhiteSpace,  // ' ' and '\t' to '\r' as '+' (the HTTP service's form)
};

// The marks that stay besides ASCII letters and digits, for the forms the
// peers read.
inline constexpr std::string_view kUnreservedMarks = "-._~";  // RFC 3986
// What a script's encodeURIComponent leaves.
inline constexpr std::string_view kUriComponentMarks = "-_.!~*'()";
// Every printable ASCII mark: only control bytes, the space and bytes from
// 0x7F up are encoded (a whole URL made fit for the wire).
inline constexpr std::string_view kPrintableMarks = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

// ASCII letters and digits and the bytes of `keep` stay; white space
// becomes what `space` says; every other byte becomes '%' and two
// upper-case hexadecimal digits.
std::string PercentEncode(std::string_view bytes, std::string_view keep,
                          SpaceForm space = SpaceForm::kPercent);

// How PercentDecode reads.
enum class PercentRule {
    // '+' is a space; '%' and any two characters behind it give
    // HexPairToByte of them; a '%' with fewer behind it stays.
    kForm,
    // '+' stays; a '%' not followed by two hexadecimal digits fails.
    kStrict,
};
// nullopt only under kStrict.
std::optional<std::string> PercentDecode(std::string_view bytes, PercentRule rule);

// The value of two hexadecimal digits, either case. A first character that is
// not a digit counts as 15; a second one that is not makes the result 0xFF.
unsigned char HexPairToByte(char high, char low);

// The form of a query value: the ANSI text is converted to UTF-8; ASCII
// letters and digits stay, white space becomes '+', every other byte becomes
// '%' and two upper-case hexadecimal digits.
std::string UrlEncode(std::string_view ansi);

// PercentDecode under kForm: "%XY" gives that byte, '+' a space. A '%' with
// fewer than two characters behind it is kept as it stands.
std::string UrlDecodeBytes(std::string_view bytes);

// UrlDecodeBytes, then UTF-8 to the ANSI code page, up to the first zero byte.
std::string UrlDecode(std::string_view bytes);

}  // namespace crest::http
