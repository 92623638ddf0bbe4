#include "gatepass/service_codec.h"

#include <cstring>

#include "platform/text/codepage.h"

namespace gatepass {
namespace {

bool IsUnreserved(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr("-_.!~*'()", c) != nullptr;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> EncodeComponent(std::string_view utf8) {
    if (!crest::text::IsValidUtf8(utf8)) return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexValue(text[i + 1]);
        int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (!crest::text::IsValidUtf8(out)) return std::nullopt;
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Empty pieces are kept, so "a,,b" gives three and "a," gives two. An empty text gives none, and
// an empty separator gives the whole text as one piece.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos || separator.empty()) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::optional<ServiceReply> ParseServiceReply(std::string_view reply) {
    if (reply.empty()) return std::nullopt;
    // "{0},{ABC}" becomes "{0" and "abc}", hence status '0' and payload "abc". The payload is
    // lower-cased along with the rest.
    std::vector<std::string> pieces = SplitText(LowerAscii(reply), "},{");
    if (pieces.size() < 2 || pieces[0].empty()) return std::nullopt;
    ServiceReply parsed;
    parsed.status = pieces[0].back();
    parsed.payload = pieces[1];
    if (!parsed.payload.empty()) parsed.payload.pop_back();
    return parsed;
}

}  // namespace gatepass
