/*
 * Supplies four textbook links, each a label with an address, and a picture layout text for each
 * index. The level code picks one of two built-in lists, and machine-wide registry values then
 * replace single labels or addresses. The registry is read afresh on each call, as nothing is
 * cached.
 */
#include "console/textbook_links.h"

#include "shell/registry_config.h"

namespace lectern {
namespace {

const std::array<TextbookSite, 4> kSchoolSites = {{
    {"国家中小学智慧教育平台", "https://basic.smartedu.cn/"},
    {"电子教材", "https://basic.smartedu.cn/tchMaterial"},
    {"同步课堂", "https://basic.smartedu.cn/syncClassroom"},
    {"国家数字图书馆", "https://www.nlc.cn/"},
}};

const std::array<TextbookSite, 4> kOtherSites = {{
    {"国家高等教育智慧教育平台", "https://higher.smartedu.cn/"},
    {"国家职业教育智慧教育平台", "https://vocational.smartedu.cn/"},
    {"国家智慧教育公共服务平台", "https://www.smartedu.cn/"},
    {"国家数字图书馆", "https://www.nlc.cn/"},
}};

}  // namespace

bool IsSchoolLevel(const std::string& level) {
    // Whole-text match: "01" or an empty level counts as not school and gets the other list.
    return level == "1" || level == "2" || level == "6" || level == "7" || level == "9";
}

std::array<TextbookSite, 4> LoadTextbookSites(const std::string& school_level) {
    const bool school = IsSchoolLevel(school_level);
    // A copy, so overrides never reach the built-in lists.
    std::array<TextbookSite, 4> sites = school ? kSchoolSites : kOtherSites;
    const std::string prefix = school ? "School" : "Other";
    for (int n = 0; n < 4; ++n) {
        // Value names count from 1: for a school, n = 0 reads "School1Label" and "School1Url".
        const std::string base = prefix + std::to_string(n + 1);
        const std::string label = ReadRegString(crest::registry::Root::kLocalMachine, 0,
                                                kTextbookLinksKey, base + "Label");
        const std::string url =
            ReadRegString(crest::registry::Root::kLocalMachine, 0, kTextbookLinksKey, base + "Url");
        // Label and address are overridden independently; an empty one keeps its built-in text.
        if (!label.empty()) sites[n].label = label;
        if (!url.empty()) sites[n].url = url;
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
    // The mask keeps the index within the four entries, so 4 gives the first picture again; it
    // relies on the table's length staying four.
    return kPictures[n & 3];
}

}  // namespace lectern
