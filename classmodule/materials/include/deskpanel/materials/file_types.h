#pragma once
// The kinds of material file the windows draw an icon for, by extension
// (any case), and the lower-case form the comparisons use.

#include <optional>
#include <string>
#include <string_view>

namespace deskpanel {

enum class MaterialFileType { kText, kPage, kWord, kSheet, kDeck, kPicture, kPdf, kVideo, kAudio };

// The type of a file name by its extension; nullopt for other extensions.
std::optional<MaterialFileType> MaterialFileTypeOf(std::string_view fileName);

// ASCII letters lowered; other bytes (UTF-8 included) kept.
std::string LowerAscii(std::string_view text);

}  // namespace deskpanel
