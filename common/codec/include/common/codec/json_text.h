#pragma once
// A text as a JSON string, for the JSON the suite writes by hand: quotes,
// backslashes and control characters escaped; every other byte (UTF-8
// included) as it stands.

#include <string>
#include <string_view>

namespace crest::codec {

// Appends `text` in double quotes: '"' and '\' behind a backslash, line
// feed, carriage return and tab as \n, \r and \t, any other byte below 0x20
// as \u00XX (lower-case hexadecimal digits).
void AppendJsonString(std::string& out, std::string_view text);
std::string JsonString(std::string_view text);

}  // namespace crest::codec
