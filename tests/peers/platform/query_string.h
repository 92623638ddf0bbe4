#pragma once

#include <map>
#include <string>
#include <string_view>

namespace crest::peer {

// Percent-decoding with '+' as space; bad escapes are kept as they stand.
std::string PercentDecode(std::string_view text);

// "a=1&b=%E4%B8%AD" -> {a: "1", b: bytes}; a later repeat of a key wins.
std::map<std::string, std::string> ParseQuery(std::string_view query);

}  // namespace crest::peer
