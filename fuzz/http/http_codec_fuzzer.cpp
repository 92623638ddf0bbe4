// Outside bytes through the URL and code-page codec of the web-service
// calls: an answer's body as UrlDecode takes it, and the same bytes as ANSI
// text that UrlEncode sends. The decoders never grow what they are given and
// always give well-formed text, and a sent value comes back as it went.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/http/text_codec.h"
#include "common/http/url_codec.h"
#include "platform/text/codepage.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// White space as UrlEncode sends it and UrlDecode gives it back: a blank.
std::string BlanksForWhiteSpace(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') c = ' ';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace crest::http;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // An answer's body.
    const std::string decoded = UrlDecodeBytes(bytes);
    Check(decoded.size() <= bytes.size());
    const std::string answer = UrlDecode(bytes);
    Check(answer.find('\0') == std::string::npos);
    Check(answer.size() <= decoded.size());

    // Both directions of the code page.
    const std::string utf8 = GbkToUtf8(bytes);
    Check(crest::text::IsValidUtf8(utf8));
    Check(utf8.find('\0') == std::string::npos);
    Check(Utf8ToGbk(bytes).size() <= bytes.size());

    // A query value: percent-encoded ASCII letters and digits only, and read
    // back as the text the code page makes of it.
    const std::string query = UrlEncode(bytes);
    for (char c : query) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || c == '%' || c == '+';
        Check(plain);
    }
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    Check(UrlDecode(query) == BlanksForWhiteSpace(Utf8ToGbk(GbkToUtf8(text))));

    if (size >= 2) HexPairToByte(bytes[0], bytes[1]);
    return 0;
}
