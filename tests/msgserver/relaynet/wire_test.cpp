// The pure pieces: frame cutting, frames and datagrams as built, the
// registration text, upload names, poll batches and test records.

#include <gtest/gtest.h>

#include <cstring>

#include "relaynet/pending_bytes.h"
#include "relaynet/registration_name.h"
#include "relaynet/test_record.h"
#include "relaynet/upload_file.h"
#include "relaynet/wire.h"
#include "test_support.h"

namespace relaynet {
namespace {

using testing::Frame;
using testing::TextFrame;

// Two MiB less the 28 header bytes, so the largest whole frame is exactly 2097152 bytes.
constexpr std::uint32_t kMaxPayload = (2u << 20) - 28;

// The span only points into the string, which must outlive it; a temporary argument lasts just to
// the end of the full expression.
std::span<const std::byte> Bytes(const std::string& text) {
    return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

TEST(RelaynetWire, AbcTextFrameIs32BytesWithLengthFourAndANul) {
    const auto frame = BuildTextFrame("abc", kMaxPayload);
    ASSERT_TRUE(frame);
    std::string expected(28, '\0');
    expected[0] = 4;
    std::memcpy(expected.data() + 1, "HEAD", 4);
    expected[12] = 4;
    // The explicit length keeps the NUL, which a string built from the bare literal would lose.
    expected += std::string("abc\0", 4);
    EXPECT_EQ(*frame, expected);
    // Even an empty text carries its NUL: 28 + 1 = 29. In the next check the NUL makes 100
    // characters into 101 bytes, one over the cap.
    EXPECT_EQ(BuildTextFrame("", kMaxPayload)->size(), 29u);
    EXPECT_FALSE(BuildTextFrame(std::string(100, 'x'), 100));
}

// The datagram is 28 header bytes plus the 3 of "abc", while its length field says 4, so a
// receiver cannot hold the two to be equal.
TEST(RelaynetWire, AbcDatagramIs31BytesAndCountsANulItDoesNotCarry) {
    const std::string datagram = BuildDatagram("abc");
    ASSERT_EQ(datagram.size(), 31u);
    EXPECT_EQ(datagram[12], 4);
    EXPECT_EQ(datagram.substr(28), "abc");
    EXPECT_TRUE(IsValidDatagram(Bytes(datagram)));
    // One byte short of a header must be refused. The changes below then spoil one field each: the
    // kind at byte 24, and the marker's second letter at byte 2.
    EXPECT_FALSE(IsValidDatagram(Bytes(datagram.substr(0, 27))));
    std::string file_kind = datagram;
    file_kind[24] = 2;
    EXPECT_FALSE(IsValidDatagram(Bytes(file_kind)));
    std::string bad_tag = datagram;
    bad_tag[2] = 'X';
    EXPECT_FALSE(IsValidDatagram(Bytes(bad_tag)));
}

TEST(RelaynetWire, CutFrameAnswersByWhatStandsAtTheFront) {
    const std::string frame = Frame("hello", 2, -7);
    std::string negative = Frame("x");
    const std::uint32_t minus_one = 0xFFFFFFFF;
    std::memcpy(negative.data() + 12, &minus_one, 4);
    struct Case {
        const char* what;
        std::string bytes;
        CutStatus status;
    };
    // The cap is 100. A wrong byte is reported as soon as it is seen, even before the header is
    // complete, and the negative length is refused although only one payload byte follows it. The
    // 30-byte case holds the header and 2 of the 5 payload bytes, so it has to wait.
    const Case cases[] = {
        {"nothing yet", "", CutStatus::kNeedMore},
        {"the length byte alone", std::string(1, '\x04'), CutStatus::kNeedMore},
        {"four bytes of the marker", frame.substr(0, 4), CutStatus::kNeedMore},
        {"a header without its payload", frame.substr(0, 30), CutStatus::kNeedMore},
        {"a wrong first byte", "x", CutStatus::kBadHeader},
        {"a marker gone wrong at byte 3", std::string("\x04HEx", 4), CutStatus::kBadHeader},
        {"a negative length", negative, CutStatus::kTooLong},
        {"a length over the cap", Frame(std::string(101, 'y')), CutStatus::kTooLong},
        {"a whole frame", frame, CutStatus::kFrame},
        {"a frame and more", frame + frame, CutStatus::kFrame},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutFrame(Bytes(c.bytes), 100).status, c.status) << c.what;
    }
    const CutResult cut = CutFrame(Bytes(frame), 100);
    // 28 header bytes and 5 of payload; the size covers both, since it is what a reader consumes
    // to reach the next frame.
    EXPECT_EQ(cut.frame_size, 33u);
    EXPECT_EQ(cut.length, 5u);
    EXPECT_EQ(cut.kind, 2);
    EXPECT_EQ(cut.flow, -7);
}

// The smallest possible reads show that a frame may be split anywhere: each early cut must ask for
// more, and none may take a partial header for a bad one.
TEST(RelaynetWire, PendingBytesFedByteByByteCutOneFrame) {
    const std::string stream = TextFrame("one") + TextFrame("two");
    PendingBytes pending;
    std::vector<std::string> texts;
    for (char c : stream) {
        pending.Append(Bytes(std::string(1, c)));
        for (;;) {
            const CutResult cut = CutFrame(pending.view(), kMaxPayload);
            ASSERT_NE(cut.status, CutStatus::kBadHeader);
            if (cut.status != CutStatus::kFrame) break;
            // The text is copied before Consume, because it is read straight from the pending
            // bytes. It starts after the header and ends at the payload's NUL.
            texts.emplace_back(reinterpret_cast<const char*>(pending.view().data()) + 28);
            pending.Consume(cut.frame_size);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(pending.empty());
}

TEST(RelaynetWire, RegistrationNameIsTheTextFromItsTwentiethCharacter) {
    struct Case {
        std::string text;
        std::optional<std::string> name;
    };
    // The marker has 18 characters and one separator of any kind follows, so the name starts at
    // index 19. With "xx" in front, index 19 falls on the marker's last star, which gives "*,n". A
    // marker with nothing after it gives an empty name, while a text without the marker gives
    // none.
    const Case cases[] = {
        {"****CLIENTIPIS****,192.168.1.5", "192.168.1.5"},
        {"****CLIENTIPIS****;192.168.1.5", "192.168.1.5"},
        {"****CLIENTIPIS**** pc-12", "pc-12"},
        {"****CLIENTIPIS****", ""},
        {std::string("****CLIENTIPIS****,a\0b", 22), "a"},
        {"xx****CLIENTIPIS****,n", "*,n"},  // the 20th character, wherever the marker is
        {"hello", std::nullopt},
        {"***CLIENTIPIS***,x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RegistrationName(c.text), c.name) << c.text;
    // Stored names are cut to 50 characters, so longer names that agree in their first 50 are
    // stored alike.
    EXPECT_EQ(StoredName(std::string(60, 'n')).size(), 50u);
    EXPECT_TRUE(SameNameIgnoringCase("PC-a", "pc-A"));
    EXPECT_FALSE(SameNameIgnoringCase("pc-a", "pc-ab"));
}

TEST(RelaynetWire, UploadNamesThatLeaveTheFolderAreRefused) {
    using Parts = std::vector<std::string>;
    struct Case {
        const char* name;
        std::optional<Parts> parts;
    };
    // Both slashes separate, and empty and "." parts are dropped. Two dots are refused only as a
    // whole part, so "a..b.txt" passes. A leading slash or a drive letter is refused, even without
    // a slash after the colon, and so is a name with no part left.
    const Case cases[] = {
        {"a.txt", Parts{"a.txt"}},
        {"sub/b.txt", Parts{"sub", "b.txt"}},
        {"sub\\deep\\c.txt", Parts{"sub", "deep", "c.txt"}},
        {"./x//y.txt", Parts{"x", "y.txt"}},
        {"a..b.txt", Parts{"a..b.txt"}},
        {"../evil.txt", std::nullopt},
        {"sub/../../evil.txt", std::nullopt},
        {"..\\evil.txt", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\evil.txt", std::nullopt},
        {"C:\\evil.txt", std::nullopt},
        {"c:evil.txt", std::nullopt},
        {"", std::nullopt},
        {"./", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitUploadName(c.name), c.parts) << c.name;
}

// The size goes up by five when the third argument is above the second, down by five when below,
// and stays when they are equal. At the limits of 5 and 40 it holds still.
TEST(RelaynetWire, PollBatchMovesByFiveWithinFiveToForty) {
    EXPECT_EQ(NextBatchSize(10, 100, 200), 15);  // flow values exceed the bytes
    EXPECT_EQ(NextBatchSize(10, 200, 100), 5);
    EXPECT_EQ(NextBatchSize(5, 200, 100), 5);
    EXPECT_EQ(NextBatchSize(40, 100, 200), 40);
    EXPECT_EQ(NextBatchSize(35, 100, 200), 40);
    EXPECT_EQ(NextBatchSize(20, 100, 100), 20);
}

TEST(RelaynetWire, TestRecordIsSixtyBytes) {
    const std::string record = BuildNetTestRecord("pc-1", 1000, -3);
    ASSERT_EQ(record.size(), 60u);
    EXPECT_EQ(record[0], 4);
    EXPECT_EQ(record.substr(1, 4), "pc-1");
    // The name field is padded with zeros up to byte 52: 1 length byte, 4 of name and 47 of
    // padding. The two numbers follow at 52 and 56.
    EXPECT_EQ(record.substr(5, 47), std::string(47, '\0'));
    std::int32_t bytes = 0;
    std::int32_t flow = 0;
    std::memcpy(&bytes, record.data() + 52, 4);
    std::memcpy(&flow, record.data() + 56, 4);
    EXPECT_EQ(bytes, 1000);
    EXPECT_EQ(flow, -3);
    // The length byte tells the cut size, 50, not the 60 characters passed in.
    EXPECT_EQ(BuildNetTestRecord(std::string(60, 'n'), 0, 0)[0], 50);
}

}  // namespace
}  // namespace relaynet
