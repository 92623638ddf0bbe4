#pragma once
// Conversions between the ANSI code page (GBK on the target systems) and
// UTF-8 that the URL codec uses. Both go through iconv, so every character
// takes its proper UTF-8 form (1 to 4 bytes) and every UTF-8 form is read.

#include <string>
#include <string_view>

namespace crest::http {

// ANSI code page to UTF-8. Zero bytes are dropped; a byte pair the code page
// does not know, or a lead byte at the very end, becomes '?'.
std::string GbkToUtf8(std::string_view ansi);

// UTF-8 to the ANSI code page. A character the code page cannot hold, and a
// malformed or cut-off UTF-8 sequence, become '?'. Never longer than the input.
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace crest::http
