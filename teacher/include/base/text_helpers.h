#pragma once
// Cutting texts, the program's code-page conversions and the display length of
// a user name. Text inside the program is UTF-8; "ANSI" is the configured ANSI
// code page (GBK by default), the wide form UTF-16.

#include <string>
#include <string_view>
#include <vector>

namespace lectern {

// All pieces between separators, empty pieces kept: "a//b" gives a, "", b and
// "a/" gives a, "". An empty text gives no pieces.
std::vector<std::string> SplitString(std::string_view text, char separator);

// UTF-8 to ANSI bytes and back; what the code page cannot hold becomes '?'.
std::string WideToAnsi(std::string_view utf8);
std::string AnsiToWide(std::string_view ansi);

// UTF-16 <-> UTF-8 (ill-formed input becomes U+FFFD).
std::string WStringToUtf8(std::u16string_view wide);
std::u16string Utf8ToWString(std::string_view utf8);
// Bytes claimed to be UTF-8, made into well-formed UTF-8 text.
std::string Utf8ToCString(std::string_view utf8);

// Display length of a text, walking its UTF-16 units: digits count 1; ASCII
// letters and Greek small letters count 1, or 2 each when the text holds any
// CJK ideograph (U+4E00..U+9FFF), which count 2; everything else 0. Without
// an ideograph the result gets 1 added: "Ab12" is 5, two ideographs are 4.
int GetDoridedLength(std::string_view utf8);

}  // namespace lectern
