// The client window's small rules, the start-up camera choice and the
// photo names.

#include "dorided/client_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <sstream>

#include "dorided/photo_names.h"
#include "dorided/start_camera.h"
#include "harness/files.h"
#include "harness/temp_dir.h"

namespace crest::booth {
namespace {

// Rows are 28 high. Up to four cameras are shown in full (4 * 28 = 112), but from five on the list
// shrinks to three rows (84), so five cameras give a lower list than four. Sizes never get more
// than three rows.
TEST(ClientRules, DropDownHeightsAndSwitchTips) {
    EXPECT_EQ(DropDownHeight(DropDownKind::kDevice, 4), 112);
    EXPECT_EQ(DropDownHeight(DropDownKind::kDevice, 5), 84);
    EXPECT_EQ(DropDownHeight(DropDownKind::kDevice, 9), 84);
    for (int n = 0; n <= 9; ++n) EXPECT_LE(DropDownHeight(DropDownKind::kRatio, n), 84) << n;
    EXPECT_EQ(DropDownHeight(DropDownKind::kRatio, 2), 56);

    // The limits differ by one: at 320 the size switch already has the long text, while the device
    // switch still has the short one.
    EXPECT_EQ(RatioSwitchTip(319), "分辨率切换中...");
    EXPECT_EQ(RatioSwitchTip(320), "分辨率正在切换中，请耐心等待...");
    EXPECT_EQ(DeviceSwitchTip(320), "设备切换中...");
    EXPECT_EQ(DeviceSwitchTip(321), "设备正在切换中，请耐心等待...");

    // Every name is followed by the separator, the last one too.
    EXPECT_EQ(ImagesValue({"a.jpg", "b.jpg"}), "a.jpg|b.jpg|");
}

// Each line is trimmed at both ends, including the carriage return, and then compared whole.
// Letter case, a doubled inner blank or a longer name therefore make it another camera.
TEST(ClientRules, TurnedCamerasAreNamedExactlyAfterTrimming) {
    struct Case {
        const char* text;
        bool turned;
    } cases[] = {
        {"Doc Camera\n", true},   {"  Doc Camera\t\r\nOther\n", true},
        {"doc camera\n", false},  {"Doc  Camera\n", false},
        {"Doc Camera2\n", false}, {"", false},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(IsTurnedCamera(in, "Doc Camera"), c.turned) << c.text;
    }
}

// Cameras that open or not, with one size each.
struct Bench {
    // Answers are looked up by camera position, so there must be one entry for each camera that
    // may be tried.
    std::vector<bool> opens;
    std::vector<int> tried{};
    // The second callback keeps a pointer to this bench, which must outlive the returned access.
    CameraAccess access() {
        return {[](const std::string& name) { return std::vector<std::string>{name + "-size"}; },
                [this](int i, const std::string&, const std::string&) {
                    tried.push_back(i);
                    return opens[i];
                }};
    }
};

TEST(StartCamera, TheStoredCameraFirstThenEveryOtherPositionOnce) {
    {
        Bench bench{{true, true}};
        const CameraChoice c = ChooseStartCamera({"A", "B"}, "B", "640*480", bench.access());
        EXPECT_TRUE(c.opened);
        EXPECT_EQ(c.index, 1);
        // The stored size is taken as it is, although the bench lists only B-size for this camera.
        EXPECT_EQ(c.ratio, "640*480");
        EXPECT_EQ(bench.tried, (std::vector<int>{1}));
    }
    {
        // The stored camera is gone: the others in order.
        Bench bench{{false, true, true}};
        // The stored size belonged to the missing camera, so the one that opens gets its own first
        // size instead.
        const CameraChoice c = ChooseStartCamera({"A", "B", "C"}, "Gone", "x", bench.access());
        EXPECT_EQ(c.index, 1);
        EXPECT_EQ(c.device, "B");
        EXPECT_EQ(c.ratio, "B-size");
        EXPECT_EQ(bench.tried, (std::vector<int>{0, 1}));
    }
    {
        // Twins: the first fails, the second is still tried.
        Bench bench{{false, true}};
        // Tries are remembered by position; skipping by name would leave out the second twin.
        const CameraChoice c = ChooseStartCamera({"Twin", "Twin"}, "Twin", "x", bench.access());
        EXPECT_EQ(c.index, 1);
        EXPECT_EQ(bench.tried, (std::vector<int>{0, 1}));
    }
    {
        // None opens: the first camera and its first size are kept.
        Bench bench{{false, false}};
        // The stored camera at 1 is tried first and not repeated when the others follow. The index
        // of -1 marks that nothing is open, even though a device and a size are filled in.
        const CameraChoice c = ChooseStartCamera({"A", "B"}, "B", "x", bench.access());
        EXPECT_FALSE(c.opened);
        EXPECT_EQ(c.index, -1);
        EXPECT_EQ(c.device, "A");
        EXPECT_EQ(c.ratio, "A-size");
        EXPECT_EQ(bench.tried, (std::vector<int>{1, 0}));
    }
    // With no cameras nothing may be tried, as the bench has no answer to give.
    Bench none{{}};
    EXPECT_FALSE(ChooseStartCamera({}, "A", "x", none.access()).opened);
}

// The fields are local time, and -1 lets mktime find out whether summer time applies. Milliseconds
// are added afterwards because tm has no field for them.
std::chrono::system_clock::time_point LocalTime(int h, int m, int s, int ms) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

TEST(PhotoNames, ZeroPaddedSoTwoMomentsNeverShareANameAndExistingFilesStay) {
    EXPECT_EQ(PhotoFileName(LocalTime(10, 1, 12, 5)), "Corvel展台20260105100112005.jpg");
    // Without padding, 10:01:12 and 10:11:02 would both read 10112.
    EXPECT_NE(PhotoFileName(LocalTime(10, 1, 12, 5)), PhotoFileName(LocalTime(10, 11, 2, 5)));

    harness::TempDir tmp;
    const auto when = LocalTime(9, 0, 0, 0);
    const std::string first = NewPhotoPath(tmp.path(), when);
    EXPECT_EQ(first, tmp.path() + "/Corvel展台20260105090000000.jpg");
    // The name counts as taken only once the file exists, so this write is what forces the _2
    // below.
    harness::WriteFile(first, "x");
    // The folder now ends in a slash, which must not be doubled in the path.
    const std::string second = NewPhotoPath(tmp.path() + "/", when);
    EXPECT_EQ(second, tmp.path() + "/Corvel展台20260105090000000_2.jpg");

    EXPECT_EQ(FileNameOf("/a/b/c.jpg"), "c.jpg");
    EXPECT_EQ(FolderOf("/a/b/c.jpg"), "/a/b/");
    // The quote in the name must survive the way into the picture text and back.
    EXPECT_EQ(PathOfPictureImage(PictureImageText("/t/it's.jpg")), "/t/it's.jpg");
}

}  // namespace
}  // namespace crest::booth
