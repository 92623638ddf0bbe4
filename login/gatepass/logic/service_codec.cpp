#include "gatepass/service_codec.h"

#include "common/http/url_codec.h"
#include "platform/text/codepage.h"

namespace gatepass {

std::optional<std::string> EncodeComponent(std::string_view utf8) {
    if (!crest::text::IsValidUtf8(utf8)) return std::nullopt;
    return crest::http::PercentEncode(utf8, crest::http::kUriComponentMarks);
}

std::optional<std::string> DecodeComponent(std::string_view text) {
    std::optional<std::string> out =
        crest::http::PercentDecode(text, crest::http::PercentRule::kStrict);
    if (!out || !crest::text::IsValidUtf8(*out)) return std::nullopt;
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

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
    std::vector<std::string> pieces = SplitText(LowerAscii(reply), "},{");
    if (pieces.size() < 2 || pieces[0].empty()) return std::nullopt;
    ServiceReply parsed;
    parsed.status = pieces[0].back();
    parsed.payload = pieces[1];
    if (!parsed.payload.empty()) parsed.payload.pop_back();
    return parsed;
}

}  // namespace gatepass
