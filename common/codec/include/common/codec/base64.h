#pragma once
// Base64 with the standard alphabet and padding, no line breaks, as the
// Base64 and zlib component, the error page and the chat log write it.

#include <optional>
#include <string>
#include <string_view>

namespace crest::codec {

std::string EncodeBase64(std::string_view bytes);

// Groups of four characters become three bytes; a character outside the
// alphabet ("=" included) counts as 0. A length leaving a remainder of 1 when
// divided by 4 drops the last character; a remainder of 2 or 3 fails.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace crest::codec
