/*
 * Feeds hand-made packets to a FrameJoiner and checks the frames that come out at a recording
 * sink. The tests cover joining, declared lengths that do not match, the size limit and a reset in
 * mid-frame.
 */
#include "screencast/frame_joiner.h"

#include <gtest/gtest.h>

#include <vector>

#include "screencast/cast_log.h"

namespace crest::cast {
namespace {

class RecordingFrames : public EncodedFrameSink {
  public:
    void OnEncodedFrame(EncodedFrame frame) override { frames.push_back(std::move(frame)); }
    std::vector<EncodedFrame> frames;
};

class FrameJoinerTest : public ::testing::Test {
  protected:
    void SetUp() override { SetCastLogBase("."); }
    void Send(std::uint32_t size, bool last, std::uint8_t fill, std::uint32_t frame_length) {
        std::vector<std::uint8_t> payload(size, fill);
        // One fill byte per packet lets a test tell which packet a byte of the joined frame came
        // from.
        joiner.OnPacket(CastPacket{CastPacketHeader{last, frame_length, size}, payload});
    }
    RecordingFrames sink;
    // Declared after sink, which it is bound to on construction. Frames may hold up to 1000 bytes
    // here.
    FrameJoiner joiner{sink, 1000};
};

TEST_F(FrameJoinerTest, SinglePacketFramesIgnoreTheirLengthField) {
    Send(10, true, 1, 0);
    Send(20, true, 2, 999);
    ASSERT_EQ(sink.frames.size(), 2u);
    EXPECT_EQ(sink.frames[0].bytes, std::vector<std::uint8_t>(10, 1));
    EXPECT_EQ(sink.frames[1].bytes.size(), 20u);
}

TEST_F(FrameJoinerTest, JoinsPacketsAndDropsAFrameWhoseLengthDoesNotAddUp) {
    Send(100, false, 1, 300);
    Send(0, false, 0, 300);  // an empty payload adds nothing
    Send(100, false, 2, 300);
    Send(100, true, 3, 300);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0].bytes.size(), 300u);
    // Byte 150 falls in the second full packet (bytes 100 to 199), so this checks the order too.
    EXPECT_EQ(sink.frames[0].bytes[150], 2);

    Send(100, false, 1, 299);  // one byte short
    Send(100, false, 1, 299);
    // Now 300 bytes have come against 299 declared, so no frame is passed on.
    Send(100, true, 1, 299);
    EXPECT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(joiner.stats().length_mismatches, 1u);

    Send(50, false, 4, 100);
    Send(50, true, 4, 100);
    ASSERT_EQ(sink.frames.size(), 2u);
    EXPECT_EQ(sink.frames[1].bytes, std::vector<std::uint8_t>(100, 4));
}

// A frame that never ends (or ends too late) is dropped before it outgrows the
// limit; the frame after it is whole.
TEST_F(FrameJoinerTest, FrameBeyondTheLimitIsDroppedWithoutGrowing) {
    // The limit of 1000 is passed after ten of these, yet the whole frame counts as oversized
    // once.
    for (int i = 0; i < 30; ++i) Send(100, false, 1, 3000);
    Send(100, true, 1, 3100);
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(joiner.stats().oversized, 1u);
    // 500 + 500 is exactly the limit, which is still accepted.
    Send(500, false, 2, 1000);
    Send(500, true, 2, 1000);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0].bytes.size(), 1000u);
}

TEST_F(FrameJoinerTest, ResetDropsAPartialFrameAndTagsLaterFrames) {
    Send(100, false, 1, 200);
    joiner.Reset(7);
    Send(30, true, 2, 30);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0].bytes.size(), 30u);
    EXPECT_EQ(sink.frames[0].connection, 7u);
}

}  // namespace
}  // namespace crest::cast
