/*
 * Tests how OrderStream cuts a byte stream back into texts when receives do not line up with frame
 * borders. The fixture feeds encoded frames whole or in pieces and collects each text handed to
 * the callback in texts_. The stream's counters then show whether bytes are still held, were
 * skipped, or belonged to a dropped frame.
 */
#include "patchpull/order_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/frame/frame_writer.h"
#include "common/frame/net_msg_head.h"

namespace patchpull {
namespace {

std::string Frame(const std::string& text) {
    return *crest::frame::EncodeTextFrame(text, crest::frame::MakeServerFormat(1u << 20));
}

class OrderStreamTest : public ::testing::Test {
  protected:
    void Feed(const std::string& bytes) {
        // The view is copied into a string so the texts can be compared after Feed has returned.
        stream_.Feed({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()},
                     [this](std::string_view text) { texts_.emplace_back(text); });
    }
    void FeedInPieces(const std::string& bytes, std::size_t piece) {
        for (std::size_t i = 0; i < bytes.size(); i += piece) Feed(bytes.substr(i, piece));
    }

    OrderStream stream_;
    std::vector<std::string> texts_;
};

TEST_F(OrderStreamTest, TwoFramesInOneReceiveAreBothHandedOnInOrder) {
    Feed(Frame("S|PS_FtpInfo|ftp://h:1/|u|p") + Frame("S|PS_BeginUpload|a.run"));
    EXPECT_EQ(texts_,
              (std::vector<std::string>{"S|PS_FtpInfo|ftp://h:1/|u|p", "S|PS_BeginUpload|a.run"}));
    EXPECT_EQ(stream_.held(), 0u);
}

TEST_F(OrderStreamTest, FrameSpanningReceivesIsJoinedOnce) {
    // 1000 text bytes: 1029 bytes with header and NUL, in a 1024 and a 5-byte receive.
    const std::string text = "S|X|" + std::string(996, 'a');
    const std::string frame = Frame(text);
    ASSERT_EQ(frame.size(), 1029u);
    Feed(frame.substr(0, 1024));
    EXPECT_TRUE(texts_.empty());
    Feed(frame.substr(1024));
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(texts_[0], text);
}

TEST_F(OrderStreamTest, HeaderSplitAcrossReceivesAtEveryByte) {
    const std::string bytes = Frame("S|PT_HEARTBEAT") + Frame("S|PS_Restart") + Frame("S|Z");
    // A header is 28 bytes (1029 less 1000 of text and the NUL), so 27 cuts the first one a byte
    // short and 29 cuts just past it. One stream_ serves all sizes, so each round must leave it in
    // step for the next.
    for (std::size_t piece : {1u, 2u, 3u, 5u, 13u, 27u, 29u}) {
        texts_.clear();
        FeedInPieces(bytes, piece);
        EXPECT_EQ(texts_, (std::vector<std::string>{"S|PT_HEARTBEAT", "S|PS_Restart", "S|Z"}))
            << "pieces of " << piece;
    }
}

TEST_F(OrderStreamTest, ZeroPaddingAndStrayBytesBetweenFramesAreSkipped) {
    std::string window = Frame("S|A");
    window.resize(1024, '\0');  // a zero-filled receive window sent as it stands
    Feed(window + "xyz" + Frame("S|B"));
    EXPECT_EQ(texts_, (std::vector<std::string>{"S|A", "S|B"}));
    EXPECT_GT(stream_.skipped_bytes(), 0u);
}

TEST_F(OrderStreamTest, OversizedFrameIsDroppedWholeAndTheStreamStaysInStep) {
    const std::string big = Frame("S|BIG|" + std::string(20000, 'b'));
    // The big frame is 20035 bytes, so dropping it has to carry on over 21 receives and still
    // count as one frame.
    FeedInPieces(big + Frame("S|after"), 1000);
    EXPECT_EQ(texts_, (std::vector<std::string>{"S|after"}));
    EXPECT_EQ(stream_.dropped_frames(), 1u);
    EXPECT_EQ(stream_.held(), 0u);
}

TEST_F(OrderStreamTest, TextEndsAtFirstNul) {
    // The length is given because the text holds a NUL: 12 characters, the NUL and 4 more make 17.
    // Without it the string would end at the NUL and "junk" would not reach the frame.
    Feed(Frame(std::string("S|PS_Restart\0junk", 17)));
    EXPECT_EQ(texts_, (std::vector<std::string>{"S|PS_Restart"}));
}

}  // namespace
}  // namespace patchpull
