/*
 * Feeds encoded frames to a Reassembler in reads that do not match the frame borders, and checks
 * what reaches the RecordingSink. The reassembler keeps an unfinished frame between calls to Feed,
 * so the order of the reads matters and a fresh object is used where a case must start with
 * nothing held. Feed's status tells whether a length was accepted; frames, glue steps, stray bytes
 * and dropped halves are reported through the sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/frame/frame_writer.h"
#include "common/frame/reassembler.h"
#include "recording_sink.h"

namespace crest::frame {
namespace {

using testing::Bytes;
using testing::RecordingSink;

// The result is dereferenced unchecked, so the text must stay within the 65507 bytes that
// EncodeTextFrame accepts.
std::string Frame(const std::string& text) { return *EncodeTextFrame(text); }

// Feeds `stream` cut at the given offsets, one Feed per piece.
RecordingSink FeedPieces(Reassembler& r, const std::string& stream,
                         const std::vector<std::size_t>& cuts) {
    // The cuts must be ascending offsets into the stream; its end is added as the last one, so an
    // empty list means a single read.
    RecordingSink sink;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(stream.size());
    for (std::size_t end : ends) {
        // The piece is a temporary that ends with this statement, so the reassembler has to copy
        // whatever it holds for the next read.
        EXPECT_EQ(r.Feed(Bytes(stream.substr(from, end - from)), sink), FeedStatus::kOk);
        from = end;
    }
    return sink;
}

TEST(Reassembler, SplitsAndGluesDeliverEveryFrameOnceInOrder) {
    const std::string a = Frame("T|PT_GetStudentInfo");
    const std::string b = Frame("10.0.0.5S|HeartBeat");
    const std::string c = Frame(std::string(3000, 'q'));
    struct Case {
        const char* name;
        std::string stream;
        std::vector<std::size_t> cuts;
        std::vector<std::string> texts;
    };
    // The cuts aim at different stages of a frame. Frames a and b are 48 bytes each (19 of text,
    // 28 of head, 1 NUL). In the case with cuts 20 and 105, the first read stops inside a's head;
    // the second brings a's last 28 bytes, all of b and 9 bytes of c; the third completes c.
    const std::vector<Case> cases = {
        {"one frame, one read", a, {}, {"T|PT_GetStudentInfo"}},
        {"two glued in one read", a + b, {}, {"T|PT_GetStudentInfo", "10.0.0.5S|HeartBeat"}},
        {"three glued in one read",
         a + b + c,
         {},
         {"T|PT_GetStudentInfo", "10.0.0.5S|HeartBeat", std::string(3000, 'q')}},
        {"split over three reads", c, {100, 2000}, {std::string(3000, 'q')}},
        {"first 10 bytes, then the rest", a, {10}, {"T|PT_GetStudentInfo"}},
        {"first 13 bytes: length incomplete", a, {13}, {"T|PT_GetStudentInfo"}},
        {"half of the second frame glued behind the first",
         a + b,
         {a.size() + 7},
         {"T|PT_GetStudentInfo", "10.0.0.5S|HeartBeat"}},
        {"completion glued to a whole frame and a tail",
         a + b + c,
         {20, a.size() + b.size() + 9},
         {"T|PT_GetStudentInfo", "10.0.0.5S|HeartBeat", std::string(3000, 'q')}},
        {"short first read of three bytes", b, {3}, {"10.0.0.5S|HeartBeat"}},
    };
    for (const auto& c0 : cases) {
        Reassembler r;
        const RecordingSink sink = FeedPieces(r, c0.stream, c0.cuts);
        EXPECT_EQ(sink.texts, c0.texts) << c0.name;
        EXPECT_FALSE(r.holding()) << c0.name;
        EXPECT_EQ(sink.stray_bytes, 0u) << c0.name;
    }
}

TEST(Reassembler, ByteByByteDeliversEachFrameOnce) {
    const std::string stream = Frame("abc") + Frame("") + Frame(std::string(500, 'w'));
    Reassembler r;
    RecordingSink sink;
    for (char ch : stream) {
        const std::string one(1, ch);
        ASSERT_EQ(r.Feed(Bytes(one), sink), FeedStatus::kOk);
    }
    // A read too short to show the tag starts a frame when nothing is held,
    // and the tag is checked once five bytes have arrived.
    EXPECT_EQ(sink.texts, (std::vector<std::string>{"abc", "", std::string(500, 'w')}));
    EXPECT_EQ(sink.stray_bytes, 0u);
}

TEST(Reassembler, GlueStepsAreReportedOnlyForGluedReads) {
    Reassembler r;
    RecordingSink sink;
    r.Feed(Bytes(Frame("one")), sink);
    EXPECT_EQ(sink.glue_steps, 0u);
    r.Feed(Bytes(Frame("two") + Frame("three")), sink);
    // Two frames in one read make two steps, one for each frame and not one for the border between
    // them. The sizes are the text plus 29 bytes, so "three" gives 34.
    EXPECT_EQ(sink.glue_steps, 2u);
    EXPECT_EQ(sink.sizes, (std::vector<std::size_t>{32, 32, 34}));
}

TEST(Reassembler, NewHeadDropsTheHalfFrameHeld) {
    const std::string big = Frame(std::string(200, 'h'));
    Reassembler r;
    RecordingSink sink;
    r.Feed(Bytes(big.substr(0, 100)), sink);
    EXPECT_TRUE(r.holding());
    // The held frame still lacks 129 of its 229 bytes. This read opens with a tag, so it starts a
    // new frame instead of filling up the old one.
    r.Feed(Bytes(Frame("fresh")), sink);
    EXPECT_EQ(sink.dropped_partials, 1u);
    EXPECT_EQ(sink.texts, std::vector<std::string>{"fresh"});
    EXPECT_FALSE(r.holding());
}

TEST(Reassembler, StrayReadIsDroppedAndTheStreamRecovers) {
    Reassembler r;
    RecordingSink sink;
    r.Feed(Bytes(std::string("garbage without a tag")), sink);
    EXPECT_EQ(sink.stray_bytes, 21u);
    EXPECT_FALSE(r.holding());
    // Three bytes that cannot begin a tag are stray too.
    r.Feed(Bytes(std::string("xyz")), sink);
    EXPECT_EQ(sink.stray_bytes, 24u);
    // A short start whose tag turns out wrong is dropped once the tag is complete.
    r.Feed(Bytes(std::string("\x04H", 2)), sink);
    r.Feed(Bytes(std::string("EXX") + std::string(30, 'p')), sink);
    EXPECT_FALSE(r.holding());
    EXPECT_TRUE(sink.texts.empty());
    r.Feed(Bytes(Frame("after")), sink);
    EXPECT_EQ(sink.texts, std::vector<std::string>{"after"});
}

TEST(Reassembler, LengthAboveTheCapIsRefusedBeforeAnyBufferIsSized) {
    std::string head = Frame("x").substr(0, kHeadSize);
    head[12] = static_cast<char>(0xFF);  // 65535 > 65508
    head[13] = static_cast<char>(0xFF);
    const std::string good = Frame("before");
    Reassembler r;
    RecordingSink sink;
    // The good frame comes first in the same read and is still delivered; the refusal then leaves
    // nothing held.
    EXPECT_EQ(r.Feed(Bytes(good + head), sink), FeedStatus::kTooLong);
    EXPECT_EQ(sink.texts, std::vector<std::string>{"before"});
    EXPECT_FALSE(r.holding());
    // Split right after the length field: refused on the continuing read.
    Reassembler r2;
    RecordingSink sink2;
    // Twelve bytes stop just before the length at offset 12, so there is nothing to refuse until
    // the next read.
    EXPECT_EQ(r2.Feed(Bytes(head.substr(0, 12)), sink2), FeedStatus::kOk);
    EXPECT_EQ(r2.Feed(Bytes(head.substr(12)), sink2), FeedStatus::kTooLong);
}

TEST(Reassembler, ServerFormatReads32BitLengths) {
    const FrameFormat format = MakeServerFormat(200000);
    const std::string payload(100000, 'b');
    const std::string frame = *EncodeFrame(payload, format, 1);
    Reassembler r(format);
    RecordingSink sink;
    // The 100028 bytes arrive as 65536 and 34492. The length 100000 needs more than 16 bits; its
    // low half alone, 34464, would end the frame too early.
    for (std::size_t at = 0; at < frame.size(); at += 65536) {
        r.Feed(Bytes(frame.substr(at, 65536)), sink);
    }
    ASSERT_EQ(sink.sizes, std::vector<std::size_t>{frame.size()});
}

TEST(Reassembler, TextStopsAtTheFirstNul) {
    // The size 7 carries the inner NUL and "def" into the payload, so the cut to "abc" happens on
    // reading, not on encoding.
    std::string frame = *EncodeFrame(std::string("abc\0def", 7), kTeacherFormat);
    Reassembler r;
    RecordingSink sink;
    r.Feed(Bytes(frame), sink);
    EXPECT_EQ(sink.texts, std::vector<std::string>{"abc"});
    // A payload without a NUL ends at the frame's end.
    RecordingSink sink2;
    r.Feed(Bytes(*EncodeFrame("xyz", kTeacherFormat)), sink2);
    EXPECT_EQ(sink2.texts, std::vector<std::string>{"xyz"});
}

}  // namespace
}  // namespace crest::frame
