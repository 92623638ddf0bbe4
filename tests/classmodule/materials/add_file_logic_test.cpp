// What the add-material dialog decides without widgets.
#include <gtest/gtest.h>

#include "deskpanel/materials/add_file_logic.h"

namespace deskpanel {
namespace {

// The whole name must match, case and all, and its extension must be ppt or pptx in any case; a
// pdf of the same name keeps its preview.
TEST(AddFileLogic, ThePresentationOnShowIsMatchedByExactNameAndAnyCaseOfExtension) {
    const struct {
        const char* file;
        const char* presentation;
        bool shut;
    } cases[] = {
        {"课件.PPTX", "课件.PPTX", true},  {"课件.ppt", "课件.ppt", true},
        {"课件.pptx", "课件.PPTX", false}, {"课件.pdf", "课件.pdf", false},
        {"课件", "课件", false},           {"课件.pptx", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewShutForPresentation(c.file, c.presentation), c.shut)
            << c.file << " / " << c.presentation;
}

// A leading "recorded" or "space" names the source; a bare "file" is local, and a name such as
// "path" has none.
TEST(AddFileLogic, ControlNamesNameTheirSource) {
    EXPECT_EQ(SourceOfControl("file"), AddFileTab::kLocal);
    EXPECT_EQ(SourceOfControl("recordeddelete"), AddFileTab::kRecorded);
    EXPECT_EQ(SourceOfControl("spacefolder"), AddFileTab::kSpace);
    EXPECT_EQ(SourceOfControl("path"), std::nullopt);
    EXPECT_EQ(TabOfOption("udisk"), AddFileTab::kUDisk);
    EXPECT_EQ(TabOfOption("u_disk"), std::nullopt);
    EXPECT_STREQ(SourceCodeOf(AddFileTab::kUDisk), "0");  // not the U-disk picker's "2"
    // A chosen space file has to be found again by something other than its path.
    EXPECT_FALSE(KeyedByPath(AddFileTab::kSpace));
}

}  // namespace
}  // namespace deskpanel
