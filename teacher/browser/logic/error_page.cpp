#include "browser/error_page.h"

#include "common/codec/base64.h"
#include "common/codec/html_text.h"
#include "common/http/url_codec.h"

namespace lectern {
namespace {

// The address and the text are escaped, quotes too, so neither can put
// markup or script into the page.
constexpr auto kQuotes = crest::codec::HtmlQuotes::kEscape;

}  // namespace

std::string LoadErrorPage(const std::string& failed_url, const std::string& error_text,
                          int error_code) {
    return "<html><body bgcolor=\"white\"><h2>Failed to load URL " +
           crest::codec::EscapeHtml(failed_url, kQuotes) + " with error " +
           crest::codec::EscapeHtml(error_text, kQuotes) + " (" + std::to_string(error_code) +
           ").</h2></body></html>";
}

std::string GetDataURI(const std::string& data, const std::string& mime_type) {
    return "data:" + mime_type + ";base64," +
           crest::http::PercentEncode(crest::codec::EncodeBase64(data),
                                      crest::http::kUriComponentMarks);
}

}  // namespace lectern
