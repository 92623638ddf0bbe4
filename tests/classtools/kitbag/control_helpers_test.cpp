/*
 * Drives the by-name control helpers against a real window whose skin is written to a temporary
 * folder first. Names that the skin lacks come first: setters must tolerate them and getters must
 * give neutral values. A float position is then set and read back after two renders, to show that
 * the layout does not undo it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "harness/temp_dir.h"
#include "kitbag/control_helpers.h"
#include "kitbag_app.h"
#include "platform/ui/window_owner.h"

namespace kitbag {
namespace {

class HelperWnd : public crest::ui::SkinnedWindow {
  public:
    explicit HelperWnd(std::string folder) : folder_(std::move(folder)) {}
    std::string GetWindowClassName() const override { return "HelperWnd"; }
    std::string GetSkinFile() override { return "helpers.xml"; }
    std::string GetSkinFolder() override { return folder_; }

  private:
    std::string folder_;
};

TEST(ControlHelpers, ByNameTolerateMissingControlsAndFloatPlacesHold) {
    test::EnsureApp();
    crest::harness::TempDir tmp;
    // The unnamed stream closes at the end of this statement, so the skin is complete on disk
    // before the window is created.
    std::ofstream(tmp.path() + "/helpers.xml")
        << "<Window size=\"200,200\"><Container name=\"root\" bkcolor=\"#FFFFFFFF\">"
           "<Container name=\"box\" float=\"true\" pos=\"10,10,190,190\">"
           "<Control name=\"plain\" float=\"true\" pos=\"20,20,60,40\"/></Container>"
           "</Container></Window>";
    crest::ui::Owned<HelperWnd> window(tmp.path());
    ASSERT_NE(window.Create(0, "HelperWnd"), 0u);
    SetControlVisible(window, "none", false);
    SetControlText(window, "none", "x");
    SetControlFloatPos(window, "none", {1, 2, 3, 4});
    EXPECT_FALSE(IsControlVisible(window, "none"));
    EXPECT_FALSE(IsOptionSelected(window, "none"));
    EXPECT_EQ(GetControlText(window, "none"), "");
    EXPECT_EQ(GetControlPos(window, "none"), Rect4{});
    // A float place, in window coordinates inside a moved parent, holds
    // through the next layout.
    SetControlFloatPos(window, "plain", {30, 40, 70, 60});
    window.Render();
    // The parent "box" starts at 10,10, so a left of 30 in the window is 20 within it. Reading 30
    // back shows that the parent's offset was neither lost nor added twice.
    EXPECT_EQ(GetControlPos(window, "plain"), (Rect4{30, 40, 70, 60}));
    // Changes an ancestor, so the position is checked again after a render with something new to
    // draw.
    window.FindControl("root")->SetAttribute("bkcolor", "#FFEEEEEE");
    window.Render();
    EXPECT_EQ(GetControlPos(window, "plain"), (Rect4{30, 40, 70, 60}));
}

}  // namespace
}  // namespace kitbag
