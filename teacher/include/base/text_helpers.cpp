/*
 * Splits texts, converts between encodings through the platform's code-page functions and measures
 * texts for display. WideToAnsi and AnsiToWide take and return byte strings in spite of their
 * names; only the two UTF-16 conversions have a u16string in their signatures.
 */
#include "base/text_helpers.h"

#include "platform/text/codepage.h"

namespace lectern {

std::vector<std::string> SplitString(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // Without this an empty text would give one empty piece, because the loop ends by adding the
    // rest.
    if (text.empty()) return pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string WideToAnsi(std::string_view utf8) { return crest::text::Utf8ToAnsi(utf8); }

std::string AnsiToWide(std::string_view ansi) { return crest::text::AnsiToUtf8(ansi); }

std::string WStringToUtf8(std::u16string_view wide) { return crest::text::Utf16ToUtf8(wide); }

std::u16string Utf8ToWString(std::string_view utf8) { return crest::text::Utf8ToUtf16(utf8); }

std::string Utf8ToCString(std::string_view utf8) {
    if (crest::text::IsValidUtf8(utf8)) return std::string(utf8);
    // The way through UTF-16 and back turns ill-formed bytes into U+FFFD.
    return crest::text::Utf16ToUtf8(crest::text::Utf8ToUtf16(utf8));
}

int GetDoridedLength(std::string_view utf8) {
    int digits = 0, upper = 0, lower = 0, greek = 0, ideographs = 0;
    for (char16_t unit : crest::text::Utf8ToUtf16(utf8)) {
        if (unit >= u'0' && unit <= u'9')
            ++digits;
        else if (unit >= u'A' && unit <= u'Z')
            ++upper;
        else if (unit >= u'a' && unit <= u'z')
            ++lower;
        else if (unit >= 0x03B1 && unit <= 0x03C9)
            ++greek;
        else if (unit >= 0x4E00 && unit <= 0x9FFF)
            ++ideographs;
    }
    // The weight of a letter depends on the whole text, so the sum waits until the counting is
    // done. "中Ab1" gives 1 + 2 * 3 = 7, "Ab1" gives 1 + 2 + 1 = 4, and an empty text gives 1.
    if (ideographs > 0) return digits + 2 * (upper + lower + greek + ideographs);
    return digits + upper + lower + greek + 1;
}

}  // namespace lectern
