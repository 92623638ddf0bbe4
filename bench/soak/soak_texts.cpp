#include "soak_texts.h"

#include <charconv>

namespace soak {
namespace {

char Letter(std::int64_t seq) { return static_cast<char>('a' + seq % 26); }

std::size_t FillerLength(std::int64_t seq, int base, int spread) {
    return static_cast<std::size_t>(base + seq % spread);
}

std::optional<std::int64_t> Field(std::string_view& rest) {
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + bar, value);
    if (error != std::errc() || end != rest.data() + bar) return std::nullopt;
    rest.remove_prefix(bar + 1);
    return value;
}

}  // namespace

std::string NumberedText(char tag, std::int64_t stream, std::int64_t seq, int filler_base,
                         int filler_spread) {
    std::string text(1, tag);
    text += '|' + std::to_string(stream) + '|' + std::to_string(seq) + '|';
    text.append(FillerLength(seq, filler_base, filler_spread), Letter(seq));
    return text;
}

std::optional<Numbered> ReadNumbered(std::string_view text, int filler_base, int filler_spread) {
    if (text.size() < 2 || text[1] != '|') return std::nullopt;
    Numbered numbered;
    numbered.tag = text[0];
    std::string_view rest = text.substr(2);
    const auto stream = Field(rest);
    const auto seq = stream ? Field(rest) : std::nullopt;
    if (!seq || *seq < 0) return std::nullopt;
    if (rest.size() != FillerLength(*seq, filler_base, filler_spread) ||
        rest.find_first_not_of(Letter(*seq)) != std::string_view::npos) {
        return std::nullopt;
    }
    numbered.stream = *stream;
    numbered.seq = *seq;
    return numbered;
}

void StreamCheck::Take(std::int64_t seq) {
    if (last >= 0 && seq <= last) {
        ++out_of_order;
        return;
    }
    if (last >= 0) lost += seq - last - 1;
    last = seq;
}

}  // namespace soak
