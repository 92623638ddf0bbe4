/*
 * Takes raw command texts apart without keeping state. The sender functions cut at the first "S|",
 * wherever it stands, and differ in what they do without one: two return the text unchanged,
 * ClaimedSender returns nothing.
 */
#include "comm/command_text.h"

namespace crest::comm {
namespace {

constexpr std::string_view kSenderMark = "S|";

}  // namespace

// Empty fields are kept: "a||b" gives "a", "" and "b", and "a|" gives "a" and "". Only an empty
// text gives no fields.
std::vector<std::string> SplitString(std::string_view text, char separator) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    std::size_t begin = 0;
    while (true) {
        const auto at = text.find(separator, begin);
        if (at == std::string_view::npos) {
            fields.emplace_back(text.substr(begin));
            return fields;
        }
        fields.emplace_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

std::string HandlerText(std::string_view raw) {
    const auto at = raw.find(kSenderMark);
    if (at == std::string_view::npos) return std::string(raw);
    // "pcS|PT_X|1" becomes "pc,PT_X|1": the mark goes and a comma takes its place.
    std::string text(raw.substr(0, at));
    text += ',';
    text += raw.substr(at + kSenderMark.size());
    return text;
}

std::string GroupForm(std::string_view raw) {
    const auto at = raw.find(kSenderMark);
    if (at == std::string_view::npos) return std::string(raw);
    std::string text = "\"";
    text += raw.substr(0, at);
    text += "\",\"";
    text += raw.substr(at + kSenderMark.size());
    text += '"';
    return text;
}

std::optional<std::string> ClaimedSender(std::string_view raw) {
    const auto at = raw.find(kSenderMark);
    if (at == std::string_view::npos) return std::nullopt;
    return std::string(raw.substr(0, at));
}

std::optional<std::string> CommandWord(std::string_view raw) {
    const auto first = raw.find('|');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = raw.find('|', first + 1);
    // For "T|PT_DataShow|1" the bars are at 1 and 13, so 11 characters from 2 are taken. Without a
    // second bar the word runs to the end.
    return std::string(raw.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

}  // namespace crest::comm
