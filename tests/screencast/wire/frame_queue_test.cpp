#include "screencast/frame_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screencast/nal_scan.h"
#include "screencast/picture_geometry.h"

namespace crest::cast {
namespace {

EncodedFrame Frame(FrameKind kind, std::uint8_t tag) {
    EncodedFrame f;
    f.kind = kind;
    f.bytes = {tag};
    return f;
}

std::string Drain(FrameQueue& queue) {
    std::string tags;
    while (auto f = queue.Pop(std::chrono::milliseconds(0))) tags += static_cast<char>(f->bytes[0]);
    return tags;
}

// When the decoder falls behind, pictures are dropped up to the next key
// frame (never a delta frame whose references are gone); parameter sets stay.
TEST(FrameQueueTest, OverflowDropsToTheNextKeyFrame) {
    FrameQueue queue(4, 1 << 20);
    queue.OnEncodedFrame(Frame(FrameKind::kConfig, 'c'));
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'K'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'a'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'b'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'd'));  // full: K, a, b and d go
    queue.OnEncodedFrame(Frame(FrameKind::kConfig, 'C'));
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'L'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'e'));
    EXPECT_EQ(Drain(queue), "cCLe");
    EXPECT_EQ(queue.stats().dropped, 4u);
}

TEST(FrameQueueTest, ByteLimitCountsToo) {
    FrameQueue queue(100, 2);
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'K'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'a'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'b'));  // over the byte limit
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'c'));
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'L'));
    EXPECT_EQ(Drain(queue), "L");
}

// A sender's end is kept through an overflow, behind its frames; the next
// sender's delta frames wait for its key frame.
TEST(FrameQueueTest, EndOfASenderIsKeptAndTheNextWaitsForAKeyFrame) {
    FrameQueue queue(3, 1 << 20);
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'K'));
    queue.OnEncodedFrame(Frame(FrameKind::kEnd, 'E'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'a'));  // the next sender, before its key
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'L'));
    EXPECT_EQ(Drain(queue), "KEL");
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'M'));
    queue.OnEncodedFrame(Frame(FrameKind::kEnd, 'F'));
    queue.OnEncodedFrame(Frame(FrameKind::kKey, 'N'));
    queue.OnEncodedFrame(Frame(FrameKind::kDelta, 'b'));  // full: M and N go, b with them
    EXPECT_EQ(Drain(queue), "F");
}

TEST(NalScanTest, ClassifiesByUnitTypes) {
    const std::vector<std::uint8_t> idr{0, 0, 0, 1, 0x67, 9, 0, 0, 1, 0x68, 9, 0, 0, 1, 0x65, 1};
    const std::vector<std::uint8_t> config{0, 0, 0, 1, 0x67, 9, 0, 0, 1, 0x68, 9};
    const std::vector<std::uint8_t> delta{0, 0, 0, 1, 0x41, 9, 9};
    EXPECT_EQ(ClassifyFrame(idr), FrameKind::kKey);
    EXPECT_EQ(ClassifyFrame(config), FrameKind::kConfig);
    EXPECT_EQ(ClassifyFrame(delta), FrameKind::kDelta);
    EXPECT_EQ(ClassifyFrame({}), FrameKind::kDelta);
}

TEST(PictureGeometryTest, CentresAndStartsOversizedPicturesAtTheEdge) {
    struct Case {
        int pw, ph, ww, wh;
        PictureRect expected;
    } cases[] = {
        {1280, 720, 1920, 1040, {320, 160, 1280, 720}},
        {1080, 1920, 1920, 1040, {420, 0, 1080, 1920}},
        {2000, 500, 1920, 1040, {0, 270, 2000, 500}},
        {1920, 1040, 1920, 1040, {0, 0, 1920, 1040}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlacePicture(c.pw, c.ph, c.ww, c.wh), c.expected) << c.pw << "x" << c.ph;
    }
}

}  // namespace
}  // namespace crest::cast
