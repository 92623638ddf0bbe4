// The module's logic without windows: the temp folder's holds, the exports'
// placements and the save box's timer step.
#include <gtest/gtest.h>

#include <filesystem>

#include "deskpanel/board/placement.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/materials/upload_waiting_logic.h"
#include "harness/files.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
namespace win = crest::win;

// The folder is counted by its holds. The page file serves as a witness: it must outlive the first
// release and go with the last.
TEST(TempFolderHolds, TheFolderGoesWithTheLastHoldAndIsNotClearedUnderOne) {
    auto first = std::make_unique<TempFolderHold>();
    ASSERT_TRUE(fs::is_directory(TempFolder()));
    EXPECT_TRUE(fs::is_directory(WorkFolder()));
    ASSERT_TRUE(crest::harness::WriteFile(TempFolder() + "/page.html", "x"));
    auto second = std::make_unique<TempFolderHold>();
    EXPECT_EQ(TempFolderHolders(), 2);
    first.reset();
    EXPECT_TRUE(fs::exists(TempFolder() + "/page.html"));
    // One hold is left, so the request is refused with false and the page stays.
    EXPECT_FALSE(ClearTempFolderIfUnheld());
    EXPECT_TRUE(fs::exists(TempFolder() + "/page.html"));
    second.reset();
    // The last release removes the folder with its contents, but not the work folder.
    EXPECT_FALSE(fs::exists(TempFolder()));
    EXPECT_TRUE(fs::is_directory(WorkFolder()));
    // A folder that exists without any hold, such as one left over, is what the clearing call does
    // remove, answering true.
    fs::create_directories(TempFolder());
    EXPECT_TRUE(ClearTempFolderIfUnheld());
    EXPECT_FALSE(fs::exists(TempFolder()));
}

TEST(Placement, PickersCentreOnTheHostWithIntegerDivision) {
    struct Case {
        std::optional<win::Rect> host;
        win::Rect expected;
    };
    // The first case gives x = 100 + (1024 - 880) / 2 = 172 and y = 50 + (720 - 550) / 2 = 135. In
    // the second, the odd spare pixel is dropped: 1 / 2 = 0. A host smaller than the picker gives
    // negative positions, which are not clamped to the screen, and no host counts as an empty one
    // at 0, 0.
    for (const Case& c : {Case{win::Rect{100, 50, 1024, 720}, {172, 135, 880, 550}},
                          Case{win::Rect{0, 0, 881, 551}, {0, 0, 880, 550}},
                          Case{win::Rect{-10, -10, 10, 10}, {-445, -280, 880, 550}},
                          Case{std::nullopt, {-440, -275, 880, 550}}}) {
        EXPECT_EQ(CentredOn(c.host, 880, 550), c.expected);
    }
    // Halves are cut here too: 871 / 2 = 435, and for the pen bar 1465 / 2 = 732.
    EXPECT_EQ(CentredOnScreen(1920, 1080, 1049, 690), (win::Rect{435, 195, 1049, 690}));
    EXPECT_EQ(NormalPenBarRect(1920, 1080), (win::Rect{732, 1016, 455, 64}));
}

TEST(UploadWaitingSteps, WaitsWhileBusyThenSavesOnce) {
    using Step = UploadWaitingLogic::Step;
    UploadWaitingLogic logic;
    // A tick of another timer is ignored even though the work is ready, and it does not use up the
    // one save.
    EXPECT_EQ(logic.OnTick(2, true), Step::kIgnore);
    EXPECT_EQ(logic.OnTick(kUploadWaitTimer, false), Step::kWait);
    EXPECT_EQ(logic.OnTick(kUploadWaitTimer, false), Step::kWait);
    EXPECT_EQ(logic.OnTick(kUploadWaitTimer, true), Step::kSave);
    EXPECT_EQ(logic.OnTick(kUploadWaitTimer, true), Step::kIgnore);  // a tick queued meanwhile
}

}  // namespace
}  // namespace deskpanel
