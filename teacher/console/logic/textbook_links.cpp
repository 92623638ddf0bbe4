#include "console/textbook_links.h"

#include "shell/registry_config.h"

namespace lectern {
namespace {}  // namespace

bool IsSchoolLevel(const std::string& level) {
    return level == "1" || level == "2" || level == "6" || level == "7" || level == "9";
}

std::array<TextbookSite, 4> LoadTextbookSites(const std::string& school_level) {
    const std::string prefix = IsSchoolLevel(school_level) ? "School" : "Other";
    std::array<TextbookSite, 4> sites;
    for (int n = 0; n < 4; ++n) {
        const std::string base = prefix + std::to_string(n + 1);
        sites[n].label = ReadRegString(crest::registry::Root::kLocalMachine, 0, kTextbookLinksKey,
                                       base + "Label");
        sites[n].url =
            ReadRegString(crest::registry::Root::kLocalMachine, 0, kTextbookLinksKey, base + "Url");
    }
    return sites;
}

const char* TextbookPicture(int n) {
    static const char* const kPictures[] = {
        "file='Main/Book/web1.png' source='0,0,69,85' dest='0,0,69,85' ",
        "file='Main/Book/web2.png' source='0,0,69,85' dest='0,0,69,85' ",
        "file='Main/Book/书1.png' source='0,0,69,85' dest='0,0,69,85' ",
        "file='Main/Book/书2.png' source='0,0,69,85' dest='0,0,69,85' ",
    };
    return kPictures[n & 3];
}

}  // namespace lectern
