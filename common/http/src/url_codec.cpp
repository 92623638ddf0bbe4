/*
 * Percent-encodes and decodes byte strings, with a pair of URL helpers on top that also convert
 * the character set. Encoding turns ANSI text into UTF-8 first and escapes the resulting bytes;
 * decoding undoes the escapes first and converts to ANSI last. Both helpers stop at the first zero
 * byte.
 */
#include "common/http/url_codec.h"

#include "common/http/text_codec.h"

namespace crest::http {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// A bad low digit gives 0xFF whatever the high one is, and a bad high digit counts as 15: "G1"
// gives 0xF1, "1G" gives 0xFF.
unsigned char HexPairToByte(char high, char low) {
    const int lo = HexValue(low);
    if (lo < 0) return 0xFF;
    const int hi = HexValue(high);
    return static_cast<unsigned char>(((hi < 0 ? 15 : hi) << 4) | lo);
}

std::string PercentEncode(std::string_view bytes, std::string_view keep, SpaceForm space) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // The keep set is tested before the space forms, so a space listed in it stays a space.
        if (IsAsciiAlnum(c) || keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else if ((space == SpaceForm::kPlus && c == ' ') ||
                   (space == SpaceForm::kPlusWhiteSpace && IsCSpace(c))) {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> PercentDecode(std::string_view bytes, PercentRule rule) {
    const bool form = rule == PercentRule::kForm;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '%') {
            // Both digits must lie inside the input. The form rule accepts non-hex digits through
            // HexPairToByte and keeps a '%' with too few bytes after it, while without it either
            // case fails the whole decode.
            if (i + 2 < bytes.size() &&
                (form || (HexValue(bytes[i + 1]) >= 0 && HexValue(bytes[i + 2]) >= 0))) {
                out += static_cast<char>(HexPairToByte(bytes[i + 1], bytes[i + 2]));
                i += 2;
            } else if (form) {
                out += c;
            } else {
                return std::nullopt;
            }
        } else if (c == '+' && form) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string UrlEncode(std::string_view ansi) {
    const std::size_t zero = ansi.find('\0');
    return PercentEncode(GbkToUtf8(ansi.substr(0, zero)), {}, SpaceForm::kPlusWhiteSpace);
}

std::string UrlDecodeBytes(std::string_view bytes) {
    // The form rule has no path to nullopt, so the dereference always finds a value.
    return *PercentDecode(bytes, PercentRule::kForm);
}

std::string UrlDecode(std::string_view bytes) {
    const std::string decoded = UrlDecodeBytes(bytes);
    return Utf8ToGbk(std::string_view(decoded).substr(0, decoded.find('\0')));
}

}  // namespace crest::http
