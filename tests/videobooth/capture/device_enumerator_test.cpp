// The booth's camera and size lists over fake cameras, with the error texts
// the booth reports.

#include <gtest/gtest.h>

#include <cstdlib>

#include "dorided/device_enumerator.h"
#include "fake_camera_env.h"
#include "harness/temp_dir.h"

namespace crest::booth {
namespace {

using testing::Camera;
using List = std::vector<std::string>;

// The tests install fake cameras through the base fixture, ask an enumerator for names and sizes,
// and then read its error text, which is empty after success.
class DeviceEnumeratorTest : public testing::FakeCameraTest {};

TEST_F(DeviceEnumeratorTest, ListsTwinsAndTheFirstTwinsSizesOnce) {
    // This camera offers two groups of sizes that share 640*480, so the expected list is their
    // union in first-seen order. The later twin's 800*600 must not appear, because a name stands
    // for the first camera that bears it.
    media::FakeCamera first("Doc Camera", {{"640*480", "1280*720"}, {"640*480", "1920*1080"}});
    media::InstallFakeCameras(
        {first, Camera("Other", {"320*240"}), Camera("Doc Camera", {"800*600"})});
    CDeviceEnumerator e;
    // The entry already in the list shows that names are appended and the caller's list is not
    // cleared.
    List names{"kept"};
    e.ListVideoDevices(names);
    EXPECT_EQ(names, (List{"kept", "Doc Camera", "Other", "Doc Camera"}));
    List sizes;
    e.ListVideoSizes("Doc Camera", sizes);
    EXPECT_EQ(sizes, (List{"640*480", "1280*720", "1920*1080"}));
    EXPECT_EQ(e.GetErrorText(), "");

    // Sizes already listed are not listed again; other letter case and an
    // empty name give none.
    e.ListVideoSizes("Doc Camera", sizes);
    EXPECT_EQ(sizes.size(), 3u);
    List none;
    e.ListVideoSizes("doc camera", none);
    e.ListVideoSizes("", none);
    EXPECT_TRUE(none.empty());
}

TEST_F(DeviceEnumeratorTest, NoCameraAndNoListGiveTheirErrorTexts) {
    media::InstallFakeCameras({});
    CDeviceEnumerator e;
    List names;
    e.ListVideoDevices(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(e.GetErrorText(), "Failed: CreateClassEnumerator");
    media::RemoveFakeCameras();

    // The variable names a file that is never created, which must fail differently from a readable
    // list holding no cameras.
    harness::TempDir dir;
    ::setenv(media::kFakeCameraVariable, dir.File("none.txt").c_str(), 1);
    CDeviceEnumerator broken;
    broken.ListVideoDevices(names);
    EXPECT_EQ(broken.GetErrorText(), "Failed: CreateDevEnum");
    List sizes;
    // A fresh enumerator makes sure the text comes from the size query and is not left over from
    // the device query.
    CDeviceEnumerator forSizes;
    forSizes.ListVideoSizes("Doc Camera", sizes);
    EXPECT_EQ(forSizes.GetErrorText(), "Failed: CreateDevEnum");
    ::unsetenv(media::kFakeCameraVariable);
}

}  // namespace
}  // namespace crest::booth
