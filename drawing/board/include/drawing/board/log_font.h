#pragma once
// The font description of a text box, field for field as the board's text
// editor hands it over.

#include <cstdint>
#include <string>

namespace crest::ink {

struct LogFont {
    static constexpr std::size_t kFaceSize = 32;  // UTF-16 units, terminator included

    std::int32_t lfHeight = 0;  // negative: character height; positive: cell height
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;  // 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::u16string lfFaceName;  // at most kFaceSize - 1 units

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

}  // namespace crest::ink
