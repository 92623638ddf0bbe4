/*
 * Converts a UTF-8 value to the requested code page first and percent-encodes the resulting bytes,
 * so the escapes carry that code page.
 */
#include "webservices/query_value.h"

#include "common/http/url_codec.h"
#include "platform/text/codepage.h"

namespace lectern {

std::string EncodeQueryValue(std::string_view utf8, QueryCodePage code_page) {
    const std::string bytes =
        code_page == QueryCodePage::kAnsi ? crest::text::Utf8ToAnsi(utf8) : std::string(utf8);
    return crest::http::PercentEncode(bytes, crest::http::kUnreservedMarks);
}

}  // namespace lectern
