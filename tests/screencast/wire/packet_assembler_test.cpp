#include "screencast/packet_assembler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "cast_stream_writer.h"
#include "log_watch.h"
#include "screencast/cast_log.h"

namespace crest::cast {
namespace {

struct Received {
    bool last;
    std::uint32_t frame_length;
    std::vector<std::uint8_t> payload;
};

class RecordingSink : public PacketSink {
  public:
    void OnPacket(const CastPacket& packet) override {
        packets.push_back({packet.header.last,
                           packet.header.frame_length,
                           {packet.payload.begin(), packet.payload.end()}});
    }
    std::vector<Received> packets;
};

std::vector<std::uint8_t> Packet(std::uint32_t payload_length, bool last, std::uint8_t fill,
                                 std::uint32_t frame_length = 0) {
    CastPacketHeader header{last, frame_length, payload_length};
    auto head = WriteCastHeader(header);
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), payload_length, fill);
    return bytes;
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class PacketAssemblerTest : public ::testing::Test {
  protected:
    void SetUp() override { SetCastLogBase("."); }
    void FeedInPieces(const std::vector<std::uint8_t>& stream, std::size_t piece) {
        for (std::size_t pos = 0; pos < stream.size(); pos += piece) {
            assembler.Feed({stream.data() + pos, std::min(piece, stream.size() - pos)});
        }
    }
    RecordingSink sink;
    PacketAssembler assembler{sink};
};

// The same stream cut into reads of every interesting size yields the same
// packets in the same order: headers split across reads (even over three or
// more), many packets in one read, packets spread over many reads.
TEST_F(PacketAssemblerTest, AnyReadSizeGivesTheSamePacketsInOrder) {
    const auto stream =
        Join({Packet(100, false, 1, 230), Packet(0, false, 2, 230), Packet(130, true, 3, 230),
              Packet(15000, true, 4, 15000), Packet(7, true, 5, 7)});
    for (std::size_t piece : {1u, 2u, 5u, 11u, 12u, 13u, 99u, 4096u, 100000u}) {
        SCOPED_TRACE("read size " + std::to_string(piece));
        sink.packets.clear();
        assembler.Reset();
        FeedInPieces(stream, piece);
        ASSERT_EQ(sink.packets.size(), 5u);
        const std::vector<std::size_t> sizes{100, 0, 130, 15000, 7};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(sink.packets[i].payload.size(), sizes[i]);
            if (sizes[i]) {
                EXPECT_EQ(sink.packets[i].payload.front(), i + 1);
            }
        }
        EXPECT_FALSE(sink.packets[0].last);
        EXPECT_TRUE(sink.packets[2].last);
        EXPECT_EQ(sink.packets[2].frame_length, 230u);
        EXPECT_EQ(assembler.stats().skipped_bytes, 0u);
    }
}

// Damage of every kind costs only the damaged bytes: the assembler picks up
// the next valid header wherever it lies, also in the middle of a read. Each
// damaged stretch is logged once with the bytes it skipped, however many
// false markers it holds.
TEST_F(PacketAssemblerTest, ResynchronisesOnTheNextValidHeaderAndLogsEachStretchOnce) {
    std::vector<std::uint8_t> garbage{0x01, 0x02, 0x00, 0xff, 0x10};
    std::vector<std::uint8_t> too_long = Packet(0, true, 0);
    too_long[8] = 0x99;  // payload length 15001 + ...
    too_long[9] = 0x3a;  // 0x3a99 = 15001
    std::vector<std::uint8_t> lone_marker{kCastMarker, 0x00, 0x00};
    // A packet whose marker byte is spoilt, with a payload full of false
    // markers, as H.264 bytes often are (none in its last bytes, which would
    // reach into the next header).
    std::vector<std::uint8_t> spoilt = Packet(400, true, 0xff, 400);
    for (std::size_t i = 12; i < spoilt.size() - 12; i += 4) spoilt[i] = kCastMarker;
    spoilt[0] = 'X';
    struct Case {
        const char* name;
        std::vector<std::uint8_t> damage;
        std::string logged;
    } cases[] = {
        {"garbage", garbage, "no packet header where one was due: skipped 5 bytes"},
        {"payload length 15001", too_long,
         "包长错误，全部参数重置，并查找包头, 读出总长度：15001 (skipped 12 bytes"},
        {"lone marker", lone_marker, "(skipped 3 bytes"},
        {"spoilt marker", spoilt, "no packet header where one was due: skipped 412 bytes"},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {1u, 7u, 100000u}) {
            SCOPED_TRACE(std::string(c.name) + ", read size " + std::to_string(piece));
            sink.packets.clear();
            assembler.Reset();
            const testing::LogWatch watch;
            FeedInPieces(Join({Packet(20, true, 1, 20), c.damage, Packet(30, true, 2, 30)}), piece);
            ASSERT_EQ(sink.packets.size(), 2u);
            EXPECT_EQ(sink.packets.front().payload, std::vector<std::uint8_t>(20, 1));
            EXPECT_EQ(sink.packets.back().payload, std::vector<std::uint8_t>(30, 2));
            EXPECT_EQ(watch.Lines(), 1u) << watch.Added();
            EXPECT_NE(watch.Added().find(c.logged), std::string::npos) << watch.Added();
        }
    }
}

// A stretch still open when the stream ends is logged when the next one starts.
TEST_F(PacketAssemblerTest, StretchOpenAtTheEndOfTheStreamIsLoggedOnce) {
    const testing::LogWatch watch;
    auto packet = Packet(10, true, 1, 10);
    assembler.Feed(Join({packet, std::vector<std::uint8_t>(50, 0x20), {kCastMarker, 0x00}}));
    assembler.Reset();
    assembler.Reset();
    EXPECT_EQ(watch.Lines(), 1u) << watch.Added();
    EXPECT_NE(watch.Added().find("skipped 52 bytes before the stream ended"), std::string::npos)
        << watch.Added();
}

TEST_F(PacketAssemblerTest, PayloadLimitIsFifteenThousandBytes) {
    auto ok = Packet(kMaxCastPayload, true, 9, kMaxCastPayload);
    assembler.Feed(ok);
    ASSERT_EQ(sink.packets.size(), 1u);

    std::vector<std::uint8_t> bad = Packet(0, true, 0);
    bad[8] = 0x99;
    bad[9] = 0x3a;  // 15001
    assembler.Feed(Join({bad, std::vector<std::uint8_t>(15001, 0)}));
    EXPECT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(assembler.stats().bad_lengths, 1u);
}

TEST_F(PacketAssemblerTest, ResetForgetsAHalfReceivedPacket) {
    auto packet = Packet(50, true, 1, 50);
    assembler.Feed({packet.data(), 30});
    assembler.Reset();
    assembler.Feed(Packet(10, true, 2, 10));
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0].payload, std::vector<std::uint8_t>(10, 2));
}

// The sender's packetizer and the assembler agree on the format.
TEST_F(PacketAssemblerTest, ReadsWhatTheSenderWrites) {
    std::vector<std::uint8_t> frame(40000);
    std::iota(frame.begin(), frame.end(), 0);
    assembler.Feed(crest::sender::PacketizeFrame(frame));
    ASSERT_EQ(sink.packets.size(), 3u);
    EXPECT_FALSE(sink.packets[0].last);
    EXPECT_TRUE(sink.packets[2].last);
    EXPECT_EQ(sink.packets[2].frame_length, 40000u);
}

}  // namespace
}  // namespace crest::cast
