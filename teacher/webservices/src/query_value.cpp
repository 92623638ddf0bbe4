#include "webservices/query_value.h"

#include "platform/text/codepage.h"

namespace lectern {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string EncodeQueryValue(std::string_view utf8, QueryCodePage code_page) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string bytes =
        code_page == QueryCodePage::kAnsi ? crest::text::Utf8ToAnsi(utf8) : std::string(utf8);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace lectern
