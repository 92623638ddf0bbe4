#pragma once
// A text as HTML character data: '&', '<' and '>' as entities, and the
// quotes too where the text may also land inside an attribute.

#include <string>
#include <string_view>

namespace crest::codec {

enum class HtmlQuotes {
    kKeep,    // quotes as they stand (a text file shown in a pre block)
    kEscape,  // '"' as "&quot;" and '\'' as "&#39;" as well
};

// "&amp;", "&lt;" and "&gt;" for '&', '<' and '>'; the quotes as `quotes`
// says; every other byte as it stands.
std::string EscapeHtml(std::string_view text, HtmlQuotes quotes);

}  // namespace crest::codec
