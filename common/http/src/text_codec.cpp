/*
 * Converts text between UTF-8 and the platform library's ANSI form, removing zero bytes before the
 * conversion to UTF-8.
 */
#include "common/http/text_codec.h"

#include "platform/text/codepage.h"

namespace crest::http {

std::string GbkToUtf8(std::string_view ansi) {
    std::string bytes;
    bytes.reserve(ansi.size());
    for (char c : ansi) {
        if (c != '\0') bytes += c;
    }
    return crest::text::AnsiToUtf8(bytes);
}

std::string Utf8ToGbk(std::string_view utf8) { return crest::text::Utf8ToAnsi(utf8); }

}  // namespace crest::http
