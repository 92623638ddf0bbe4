/*
 * Turns card ids into other text: scrambles a test text, caps an id's length, and surrounds an id
 * with random digits. Nothing is kept between calls; the random generator belongs to the caller.
 */
#include "tallybox/card_text.h"

#include <algorithm>

#include "platform/text/codepage.h"

namespace tallybox {

std::string MakeTestId(std::string_view text) {
    std::string reversed(text.rbegin(), text.rend());
    std::string out(reversed.size(), ' ');
    std::size_t front = 0;
    std::size_t back = reversed.size() / 2;
    // Odd places of the reversed text fill the front half, even ones the rest: "abcde" reverses to
    // "edcba" and gives "dbeca".
    for (std::size_t i = 1; i < reversed.size(); i += 2) out[front++] = reversed[i];
    for (std::size_t i = 0; i < reversed.size(); i += 2) out[back++] = reversed[i];
    return out;
}

std::string LimitCardId(std::string_view id) {
    std::u16string wide = crest::text::Utf8ToUtf16(id);
    if (wide.size() <= 127) return std::string(id);
    std::size_t cut = 127;
    if (wide[cut - 1] >= 0xD800 && wide[cut - 1] <= 0xDBFF) --cut;  // keep surrogate pairs whole
    return crest::text::Utf16ToUtf8(std::u16string_view(wide).substr(0, cut));
}

std::string WrapCardId(const std::string& id, int count, std::mt19937& rng) {
    // No card stays empty, so the digits can't make it look like an id.
    if (id.empty()) return {};
    count = std::clamp(count, 0, 10);
    auto digits = [&] {
        std::string d;
        for (int i = 0; i < count; ++i) d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    std::string head = digits();
    std::string tail = digits();
    return head + id + tail;
}

}  // namespace tallybox
