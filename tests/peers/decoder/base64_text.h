#pragma once
// Base64 (RFC 4648, with padding) for the decoder component.

#include <optional>
#include <string>
#include <string_view>

namespace crest::peer {

std::string Base64Encode(std::string_view bytes);
// nullopt when the text is not Base64 (blanks and line breaks are skipped).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace crest::peer
