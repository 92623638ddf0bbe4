/*
 * Pins the exact bytes the encoders produce and reads them back through ReadHead and ReadLength. A
 * frame is a 28-byte head followed by the payload. EncodeTextFrame adds a closing NUL and counts
 * it in the length, while EncodeFrame sends the payload as given.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/frame/frame_writer.h"
#include "common/frame/net_msg_head.h"

namespace crest::frame {
namespace {

TEST(FrameWriter, HundredByteTextIsTheExact129Bytes) {
    const std::string text(100, 'a');
    const auto frame = EncodeTextFrame(text);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->size(), 129u);
    std::string expected("\x04HEAD", 5);
    expected += std::string(3, '\0');
    expected += std::string("\x88\x0B\x00\x00", 4);
    // 0x65 is 101: the 100 characters and their NUL, lowest byte first. The explicit size keeps
    // the zero bytes, at which a plain literal would end.
    expected += std::string("\x65\x00\x00\x00", 4);
    expected += std::string(12, '\0');
    expected += text;
    expected += '\0';
    EXPECT_EQ(*frame, expected);
}

TEST(FrameWriter, EmptyTextIs29BytesWithLengthOne) {
    const auto frame = EncodeTextFrame("");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->size(), 29u);
    EXPECT_EQ(frame->substr(0, 5), std::string("\x04HEAD", 5));
    EXPECT_EQ(static_cast<unsigned char>((*frame)[12]), 1u);
    EXPECT_EQ((*frame)[13], '\0');
    EXPECT_EQ(frame->back(), '\0');
}

TEST(FrameWriter, TeacherTextCapIs65507Bytes) {
    EXPECT_TRUE(EncodeTextFrame(std::string(65507, 'x')));
    EXPECT_FALSE(EncodeTextFrame(std::string(65508, 'x')));
    const auto largest = EncodeTextFrame(std::string(65507, 'x'));
    // 28 head bytes + 65507 of text + 1 NUL = 65536.
    EXPECT_EQ(largest->size(), 65536u);
}

TEST(FrameWriter, ServerFormatWritesMarkerZeroAnd32BitLengthAndKind) {
    const FrameFormat format = MakeServerFormat(1u << 20);
    const auto frame = EncodeFrame(std::string(70000, 'y'), format, 2);
    ASSERT_TRUE(frame);
    const auto head = ReadHead(std::as_bytes(std::span(frame->data(), frame->size())), format);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->marker, 0u);
    EXPECT_EQ(head->length, 70000u);
    EXPECT_EQ(head->kind, 2u);
    // The length bytes from offset 12 are 70 11 01 00, so byte 14 shows that more than 16 bits
    // were written.
    EXPECT_EQ(static_cast<unsigned char>((*frame)[14]), 0x01u);  // 70000 = 0x00011170
}

TEST(FrameWriter, BothReadingsAgreeOnTeacherFrames) {
    const auto frame = EncodeTextFrame(std::string(300, 'z'));
    const auto bytes = std::as_bytes(std::span(frame->data(), frame->size()));
    // The length 301 leaves the upper two length bytes zero, so both formats read the same number.
    EXPECT_EQ(ReadLength(bytes, kTeacherFormat), ReadLength(bytes, MakeServerFormat(65536)));
    EXPECT_EQ(ReadHead(bytes, kTeacherFormat)->marker, 2952u);
}

}  // namespace
}  // namespace crest::frame
