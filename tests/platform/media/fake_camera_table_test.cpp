// The fake camera table's file form: what a test writes a started program
// reads back, and a broken table is refused with the line that breaks it.

#include <gtest/gtest.h>

#include "platform/media/fake_cameras.h"

namespace crest::media {
namespace {

// Compares field by field, so a field added to FakeCamera has to be added here too, or the round
// trip below would not notice its loss.
bool Same(const FakeCamera& a, const FakeCamera& b) {
    return a.name == b.name && a.formats == b.formats && a.rate == b.rate &&
           a.realtime == b.realtime && a.duration == b.duration &&
           a.pixel_format == b.pixel_format && a.refuse == b.refuse;
}

TEST(FakeCameraTable, ReadsBackWhatItWrites) {
    // The second camera gives no rate, so the default has to survive the round trip as well. The
    // options set below are spread over the three cameras to show that one line's options do not
    // leak into the next.
    std::vector<FakeCamera> cameras = {
        {"Doc Camera", {{"640*480", "1280*720"}, {"640*480", "1920*1080"}}, 60},
        {"Doc Camera", {{"320*240"}}},
        {"Held", {{"640*480"}}, 15}};
    cameras[0].realtime = true;
    cameras[1].duration = 2.5;
    cameras[1].pixel_format = "yuyv422";
    cameras[2].refuse = true;
    const std::string text = FormatFakeCameraTable(cameras);
    std::string error;
    // The comment and the blank line in front have to be skipped without producing a camera, so
    // the size stays 3.
    const auto back = ParseFakeCameraTable("# cameras of the test\n\n" + text, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Same((*back)[i], cameras[i])) << text;
}

TEST(FakeCameraTable, RefusesABrokenLineNamingIt) {
    // The 0*480 row shows that a size needs positive numbers and not just the right shape. The
    // format with a comma is refused because a comma separates filters in the graph text, where
    // "yuv420p,eq" would add a filter.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"Cam | 640*480", "three fields"},
        {" | 640*480 | rate=30", "name is empty"},
        {"Cam | 640x480 | rate=30", "no size"},
        {"Cam | 0*480 | rate=30", "no size"},
        {"Cam | 640*480 | rate=0", "rate"},
        {"Cam | 640*480 | rate=abc", "rate"},
        {"Cam | 640*480 | duration=-1", "duration"},
        {"Cam | 640*480 | format=yuv420p,eq", "format"},
        {"Cam | 640*480 | loud", "unknown option"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(
            ParseFakeCameraTable(std::string("Good | 640*480 | rate=30\n") + c.line, &error))
            << c.line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.line << ": " << error;
    }
}

TEST(FakeCameraTable, GraphIsTestsrc2AtTheChosenSizeAndRate) {
    FakeCamera camera("Cam", {{"640*480"}}, 25);
    camera.realtime = true;
    camera.duration = 2;
    camera.pixel_format = "yuyv422";
    // The size comes from the arguments and not from the camera's own list, which holds only
    // 640*480 here. The star of the table becomes the x that lavfi expects.
    EXPECT_EQ(FakeCameraGraph(camera, 1280, 720),
              "testsrc2=size=1280x720:rate=25:duration=2,format=yuyv422,realtime");
    // Options left at their defaults add nothing to the graph, apart from the rate, which is
    // written as 30.
    EXPECT_EQ(FakeCameraGraph(FakeCamera("Cam", {}), 640, 480), "testsrc2=size=640x480:rate=30");
}

}  // namespace
}  // namespace crest::media
