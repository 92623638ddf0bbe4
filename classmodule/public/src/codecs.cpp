/*
 * Converts text between UTF-8 and the ANSI code page and builds URL parts and C strings from the
 * result. Both conversions cut their input at its first zero byte, so the array, buffer and query
 * helpers built on Utf8ToAnsi stop there as well. UrlEncodeComponent stands apart: it encodes the
 * bytes it is given, without conversion or cut.
 */
#include "deskpanel/codecs.h"

#include <cstring>

#include "common/http/url_codec.h"
#include "platform/proc/folders.h"
#include "platform/text/codepage.h"

namespace deskpanel {
namespace {

std::string_view UpToZero(std::string_view text) {
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

std::string AnsiToCString(std::string_view ansi) { return AnsiToUtf8(ansi); }

std::string Utf8ToAnsi(std::string_view utf8) { return crest::text::Utf8ToAnsi(UpToZero(utf8)); }

std::string AnsiToUtf8(std::string_view ansi) { return crest::text::AnsiToUtf8(UpToZero(ansi)); }

std::unique_ptr<char[]> Utf8ToAnsiArray(std::string_view utf8) {
    const std::string ansi = Utf8ToAnsi(utf8);
    auto out = std::make_unique<char[]>(ansi.size() + 1);
    std::memcpy(out.get(), ansi.data(), ansi.size());
    out[ansi.size()] = '\0';
    return out;
}

std::string UrlEncodeComponent(std::string_view bytes) {
    return crest::http::PercentEncode(bytes, crest::http::kUnreservedMarks);
}

std::string QueryValue(std::string_view utf8) { return crest::http::UrlEncode(Utf8ToAnsi(utf8)); }

void WideToAnsiBuffer(std::string_view text, char* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0) return;
    const std::string ansi = Utf8ToAnsi(text);
    std::size_t n = ansi.size() < capacity - 1 ? ansi.size() : capacity - 1;
    // Never cut a double-byte character in half.
    if (n < ansi.size()) {
        // A second byte can also be 0x81 or above, so only a walk from the start finds the
        // character borders. With two double-byte characters and capacity 4, n is 3; the walk
        // stops at 2 and one whole character is kept.
        std::size_t i = 0;
        while (i < n) {
            const std::size_t step = static_cast<unsigned char>(ansi[i]) >= 0x81 ? 2 : 1;
            if (i + step > n) break;
            i += step;
        }
        n = i;
    }
    std::memcpy(buffer, ansi.data(), n);
    buffer[n] = '\0';
}

std::string GetModuleDir() { return crest::proc::ProgramFolder() + "/"; }

}  // namespace deskpanel
