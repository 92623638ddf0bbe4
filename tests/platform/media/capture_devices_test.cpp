// The camera list, the sizes of one camera and opening one, on fake cameras
// (lavfi's testsrc2) and, where the machine has one, on a real V4L2 camera.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" {
#include <libavformat/avformat.h>
}

#include "harness/temp_dir.h"
#include "platform/media/capture_devices.h"
#include "platform/media/fake_cameras.h"

namespace crest::media {
namespace {

using Sizes = std::vector<std::string>;

// Installed fake cameras and the environment variable are both process-wide, so the fixture clears
// them around each test; a table left behind would turn up in the lists of the next test.
class CaptureDevices : public ::testing::Test {
  protected:
    // The variable may be inherited from the shell that started the tests, and would then supply
    // cameras to a test that expects none, such as the one for a real camera.
    void SetUp() override { ::unsetenv(kFakeCameraVariable); }
    void TearDown() override {
        RemoveFakeCameras();
        ::unsetenv(kFakeCameraVariable);
    }
    // Two cameras of one name around another one; the first offers 640*480
    // in two pixel formats.
    static std::vector<FakeCamera> Twins() {
        // The twins differ in their sizes and rates (30 and 15), so a test can tell from an opened
        // stream which one it got.
        return {{"Doc Camera", {{"640*480", "1280*720"}, {"640*480", "1920*1080"}}, 30},
                {"Other", {{"320*240"}}, 30},
                {"Doc Camera", {{"800*600"}}, 15}};
    }
};

TEST_F(CaptureDevices, ListsCamerasInOrderWithTwinsAndSizesOfTheFirstTwin) {
    InstallFakeCameras(Twins());
    const DeviceList list = ListCaptureDevices();
    EXPECT_EQ(list.status, DeviceListStatus::kOk);
    EXPECT_EQ(list.names, (Sizes{"Doc Camera", "Other", "Doc Camera"}));
    // 640*480 stands in both formats of the first twin but comes back once, at its first place;
    // the 800*600 of the second twin is not mixed in.
    EXPECT_EQ(ListCaptureSizes("Doc Camera"), (Sizes{"640*480", "1280*720", "1920*1080"}));
    EXPECT_EQ(ListCaptureSizes("Other"), (Sizes{"320*240"}));
    // Names match by exact case, and an unknown name gives an empty list rather than an error.
    EXPECT_TRUE(ListCaptureSizes("doc camera").empty());
    EXPECT_TRUE(ListCaptureSizes("Missing").empty());
}

TEST_F(CaptureDevices, NoCameraAndAnUnreadableTableAreToldApart) {
    // An installed table without cameras is still a readable table, so the status is kNoDevices
    // and not kNoEnumerator.
    InstallFakeCameras({});
    EXPECT_EQ(ListCaptureDevices().status, DeviceListStatus::kNoDevices);
    EXPECT_TRUE(ListCaptureDevices().names.empty());
    // The installed table has to go first, because it takes precedence over the file the variable
    // names and would hide the two file cases below.
    RemoveFakeCameras();

    harness::TempDir dir;
    ::setenv(kFakeCameraVariable, dir.File("missing.txt").c_str(), 1);
    const DeviceList missing = ListCaptureDevices();
    EXPECT_EQ(missing.status, DeviceListStatus::kNoEnumerator);
    // The reason has to name the file, so that a mistyped path can be found from the message.
    EXPECT_NE(missing.reason.find("missing.txt"), std::string::npos) << missing.reason;
    // The table writes sizes with a star, so 640x480 breaks the line. The temporary stream is
    // destroyed at the end of the statement, which flushes the file before it is read.
    std::ofstream(dir.File("broken.txt")) << "Cam | 640x480 | rate=30\n";
    ::setenv(kFakeCameraVariable, dir.File("broken.txt").c_str(), 1);
    EXPECT_EQ(ListCaptureDevices().status, DeviceListStatus::kNoEnumerator);
}

TEST_F(CaptureDevices, AStartedProgramReadsTheTableTheVariableNames) {
    harness::TempDir dir;
    // Writing the table through the formatter and reading it back through the variable follows the
    // route by which a separately started program gets its cameras.
    std::ofstream(dir.File("cameras.txt")) << FormatFakeCameraTable(Twins());
    ::setenv(kFakeCameraVariable, dir.File("cameras.txt").c_str(), 1);
    EXPECT_EQ(ListCaptureDevices().names.size(), 3u);
    // Opening has to consult the same file as listing does; nothing is installed in the process at
    // this point.
    OpenedInput opened = OpenCaptureInput("Other", 0, "320*240");
    ASSERT_TRUE(opened.input) << opened.reason;

    // A table installed in the process comes first.
    InstallFakeCameras({{"Inside", {{"640*480"}}, 30}});
    // The variable still names the file with three cameras here, so a single name proves that the
    // installed table wins and that the two are not merged.
    EXPECT_EQ(ListCaptureDevices().names, Sizes{"Inside"});
}

// Reads the first video stream's packets until the stream ends or `limit`.
int CountPackets(AVFormatContext* input, int limit) {
    // One packet is reused for the whole loop. av_read_frame hands over a reference to the data,
    // so it is released after each read, before the next one fills the packet again.
    AVPacket* packet = av_packet_alloc();
    int count = 0;
    // A negative result means the end of the stream or a read error; both end the count, so a
    // failing input shows up as too small a number. The limit is tested first, so no packet beyond
    // it is read.
    while (count < limit && av_read_frame(input, packet) >= 0) {
        ++count;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return count;
}

TEST_F(CaptureDevices, OpensTheChosenTwinAtTheChosenSize) {
    InstallFakeCameras(Twins());
    OpenedInput first = OpenCaptureInput("Doc Camera", 0, "1280*720");
    ASSERT_TRUE(first.input) << first.reason;
    // The parameters and the frame rate are checked only after probing, since an opened input need
    // not have them filled in yet.
    ASSERT_GE(avformat_find_stream_info(first.input.get(), nullptr), 0);
    const AVCodecParameters* p = first.input->streams[0]->codecpar;
    EXPECT_EQ(p->width, 1280);
    EXPECT_EQ(p->height, 720);
    EXPECT_EQ(av_q2d(first.input->streams[0]->r_frame_rate), 30.0);

    // The ordinal counts from 0 among cameras of the same name. Ordinal 1 is therefore the third
    // camera of the table, as "Other" between the twins does not count, and its rate of 15
    // confirms the choice.
    OpenedInput second = OpenCaptureInput("Doc Camera", 1, "800*600");
    ASSERT_TRUE(second.input) << second.reason;
    ASSERT_GE(avformat_find_stream_info(second.input.get(), nullptr), 0);
    EXPECT_EQ(av_q2d(second.input->streams[0]->r_frame_rate), 15.0);
}

TEST_F(CaptureDevices, OpeningFailsWithItsReason) {
    std::vector<FakeCamera> cameras = Twins();
    cameras.emplace_back("Held", std::vector<std::vector<std::string>>{{"640*480"}});
    // A refusing camera is listed like the others but fails on opening, as one held by another
    // program would.
    cameras.back().refuse = true;
    InstallFakeCameras(cameras);
    // Ordinal 2 is one past the second twin. The bad sizes are a wrong separator, a missing height
    // and a width out of range; they use a camera that exists, so the size alone decides the
    // error.
    const struct {
        const char* name;
        int ordinal;
        const char* size;
        OpenError error;
    } cases[] = {
        {"Held", 0, "640*480", OpenError::kOpenFailed},
        {"Doc Camera", 2, "640*480", OpenError::kNoDevice},
        {"doc camera", 0, "640*480", OpenError::kNoDevice},
        {"Doc Camera", -1, "640*480", OpenError::kNoDevice},
        {"Doc Camera", 0, "640x480", OpenError::kBadSize},
        {"Doc Camera", 0, "640*", OpenError::kBadSize},
        {"Doc Camera", 0, "99999*480", OpenError::kBadSize},
    };
    for (const auto& c : cases) {
        const OpenedInput opened = OpenCaptureInput(c.name, c.ordinal, c.size);
        EXPECT_FALSE(opened.input) << c.name << " " << c.ordinal << " " << c.size;
        EXPECT_EQ(opened.error, c.error) << c.name << " " << c.ordinal << " " << c.size;
        // The text is for people and is not compared, but a failure without one is not accepted.
        EXPECT_FALSE(opened.reason.empty());
    }
}

TEST_F(CaptureDevices, AShortCameraEndsAfterItsDuration) {
    FakeCamera shortOne("Short", {{"320*240"}}, 10);
    // Ten frames a second for 2 seconds make 20 packets. The limit of 1000 passed below is far
    // above that, so the count shows where the stream itself ends.
    shortOne.duration = 2;
    InstallFakeCameras({shortOne});
    OpenedInput opened = OpenCaptureInput("Short", 0, "320*240");
    ASSERT_TRUE(opened.input) << opened.reason;
    EXPECT_EQ(CountPackets(opened.input.get(), 1000), 20);
}

TEST_F(CaptureDevices, ARealCameraWhereTheMachineHasOne) {
    const DeviceList list = ListCaptureDevices();
    // An empty list covers both a machine without a camera and one whose cameras cannot be
    // enumerated; the reason in the skip message tells which.
    if (list.names.empty()) GTEST_SKIP() << "no V4L2 camera: " << list.reason;
    const Sizes sizes = ListCaptureSizes(list.names[0]);
    ASSERT_FALSE(sizes.empty()) << list.names[0];
    OpenedInput opened = OpenCaptureInput(list.names[0], 0, sizes[0]);
    // A camera in use elsewhere is no failure of this code, so only kOpenFailed skips; a listed
    // name or size that is then rejected still fails the test.
    if (!opened.input && opened.error == OpenError::kOpenFailed)
        GTEST_SKIP() << "the camera is held: " << opened.reason;
    ASSERT_TRUE(opened.input) << opened.reason;
    // A live camera has no end, so the limit is what stops the reading.
    EXPECT_EQ(CountPackets(opened.input.get(), 3), 3);
}

}  // namespace
}  // namespace crest::media
