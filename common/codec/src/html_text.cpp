/*
 * Builds an escaped copy in one pass without recognising existing entities, so the ampersand of
 * one is escaped again.
 */
#include "common/codec/html_text.h"

namespace crest::codec {

std::string EscapeHtml(std::string_view text, HtmlQuotes quotes) {
    const bool escape_quotes = quotes == HtmlQuotes::kEscape;
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += escape_quotes ? "&quot;" : "\"";
                break;
            case '\'':
                out += escape_quotes ? "&#39;" : "'";
                break;
            // Multi-byte UTF-8 characters come through whole, since none of their bytes equals an
            // ASCII character tested above.
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace crest::codec
