#pragma once
// Attribute values as the XML document component writes and reads them.

#include <string>
#include <string_view>

namespace siteprobe::xml {

// '<', '&', '>', '\'' and '"' as "&lt;", "&amp;", "&gt;", "&apos;", "&quot;".
std::string EscapeAttribute(std::string_view value);

// The five references, numeric references (decimal, or hexadecimal after
// "x") and the named references of HTML 4 turned back into UTF-8; any other
// reference stays as written.
std::string UnescapeAttribute(std::string_view value);

// UTF-8 of one code point; "" for a surrogate or a value past U+10FFFF.
std::string CodePointToUtf8(char32_t cp);

}  // namespace siteprobe::xml
