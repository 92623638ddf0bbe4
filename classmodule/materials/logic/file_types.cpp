/*
 * Sorts file names into material types by looking up the lowered text after the last dot, dot
 * included, in a fixed table. Other code uses the resulting enum value as an index into picture
 * tables, so a new type needs an entry there too.
 */
#include "deskpanel/materials/file_types.h"

#include <array>
#include <cctype>

namespace deskpanel {
namespace {

struct TypeRow {
    // Slots that a row leaves out are null pointers, which the lookup has to skip.
    std::array<const char*, 10> extensions;
    MaterialFileType type;
};

const std::array<TypeRow, 9> kTypes = {{
    {{".txt"}, MaterialFileType::kText},
    {{".htm", ".html"}, MaterialFileType::kPage},
    {{".doc", ".docx", ".wps"}, MaterialFileType::kWord},
    {{".xls", ".xlsx"}, MaterialFileType::kSheet},
    {{".ppt", ".pptx"}, MaterialFileType::kDeck},
    {{".png", ".jpg", ".jpeg", ".gif", ".bmp"}, MaterialFileType::kPicture},
    {{".pdf"}, MaterialFileType::kPdf},
    {{".avi", ".mp4", ".rm", ".rmvb", ".mpg", ".mpeg", ".wmv", ".vob", ".flv", ".mkv"},
     MaterialFileType::kVideo},
    {{".mp3", ".wav", ".wma"}, MaterialFileType::kAudio},
}};

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, which bytes above 127 become
    // where char is signed; hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<MaterialFileType> MaterialFileTypeOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string extension = LowerAscii(fileName.substr(dot));
    for (const TypeRow& row : kTypes)
        for (const char* e : row.extensions)
            if (e != nullptr && extension == e) return row.type;
    return std::nullopt;
}

}  // namespace deskpanel
