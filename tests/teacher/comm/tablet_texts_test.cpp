// The tablet texts built and read without state.
#include <gtest/gtest.h>

#include "comm/tablet_texts.h"

namespace crest::comm {
namespace {

// The text starts with the count of materials, then the current one's position counted from 1. Two
// materials share "/m/b", at positions 2 and 3, and 3 wins. A path that is unknown or empty falls
// back to 1.
TEST(TabletTextsTest, TheCurrentIndexIsTheLastMaterialShownElseTheFirst) {
    const std::vector<FileItem> materials = {
        {"1", "0", "a", "/m/a", ""}, {"2", "1", "b", "/m/b", ""}, {"3", "1", "b", "/m/b", ""}};
    const auto link = [](const std::string& path) { return "L" + path; };
    const auto current = [&](const std::string& shown) {
        // 25 characters reach just past the second number, so the link callback's output stays out
        // of the comparison.
        return BuildTabletFileList(materials, shown, link).substr(0, 25);
    };
    EXPECT_EQ(current("/m/b"), "T|PT_GeneralFileList|3|3|");
    EXPECT_EQ(current("/m/other"), "T|PT_GeneralFileList|3|1|");
    EXPECT_EQ(current(""), "T|PT_GeneralFileList|3|1|");
}

TEST(TabletTextsTest, APairingRequestIsLoggedWithItsKeyMasked) {
    EXPECT_EQ(MaskPairingKey("MT|MT_MobileConnect|AA|x|3|4321|more"),
              "MT|MT_MobileConnect|AA|x|3|****|more");
    // With nothing in the sixth field the text comes back unchanged, without added stars.
    EXPECT_EQ(MaskPairingKey("MT|MT_MobileConnect|AA|x|1|"), "MT|MT_MobileConnect|AA|x|1|");
}

}  // namespace
}  // namespace crest::comm
