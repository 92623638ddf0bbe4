#pragma once
// The four textbook link buttons of the console ("TextbookBtn_1" to
// "TextbookBtn_4"): a label and an address each, in two sets, one for the
// school levels of primary and secondary schools ("1", "2", "6", "7", "9")
// and one for every other level. Labels and addresses are settings in the
// registry store under the product key's "TextbookLinks" subkey:
// "School<n>Label"/"School<n>Url" and "Other<n>Label"/"Other<n>Url", n = 1..4.
// There are no built-in ones: a link the school has not set opens nothing
// and is not shown.

#include <array>
#include <string>

namespace lectern {

inline constexpr const char* kTextbookLinksKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\TextbookLinks";

struct TextbookSite {
    std::string label;
    std::string url;
};

// True for the school levels of the first set.
bool IsSchoolLevel(const std::string& level);

// The four sites for a school level (empty texts where nothing is set).
std::array<TextbookSite, 4> LoadTextbookSites(const std::string& school_level);

// The picture of button n (0 to 3), as the button's image.
const char* TextbookPicture(int n);

}  // namespace lectern
