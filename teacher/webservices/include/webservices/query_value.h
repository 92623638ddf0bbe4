#pragma once
// Percent-encoding of the values put into query strings, so a value holding
// '&', '=', '#', '+', '%', a blank or any other byte reaches the platform as
// the same bytes after its decoding, and never rewrites the request.

#include <string>
#include <string_view>

namespace lectern {

enum class QueryCodePage {
    kAnsi,  // the ANSI code page (GBK): the base services and the web API
    kUtf8,
};

// `utf8` in the given code page, every byte but ASCII letters, digits and
// "-._~" as '%' and two upper-case hexadecimal digits.
std::string EncodeQueryValue(std::string_view utf8, QueryCodePage code_page = QueryCodePage::kAnsi);

}  // namespace lectern
