// Reassembly in memory, where the chunk boundaries are exact: a fake link
// stands for the connection.

#include <gtest/gtest.h>

#include "relaynet/client_table.h"
#include "relaynet/event_queue.h"
#include "relaynet/reassembly.h"
#include "test_support.h"

namespace relaynet {
namespace {

using testing::Frame;
using testing::RegistrationFrame;
using testing::TextFrame;

// Feeds hand-cut chunks to Reassembly and checks the events, replies and closes that come out. The
// fixture attaches connection 1 to the table with a FakeLink; Feed and End wrap bytes or a
// connection's end in a ReceiveEntry, and Taken drains the event queue into pairs to compare.
// Unfinished bytes stay with their connection between feeds, so the order of calls within a test
// matters. Tests hold the table's mutex while they attach or look up a client, and have it free
// while entries are processed.
class FakeLink final : public ClientLink {
  public:
    bool SendFrame(BufferRef frame) override {
        sent.emplace_back(frame->view());
        return true;
    }
    void Close() override { ++closes; }
    int socket_number() const override { return 7; }
    std::vector<std::string> sent;
    int closes = 0;
};

class RelaynetReassembly : public ::testing::Test {
  protected:
    // The last argument is the frame limit, 1000 bytes here, which the oversize test goes beyond.
    RelaynetReassembly() : table_(2, 10), reassembly_(table_, events_, 1000) {
        std::lock_guard lock(table_.mutex());
        // The address is in network byte order as a little-endian machine reads it: 0x0100007F is
        // the bytes 7F 00 00 01, so 127.0.0.1. Registered names are checked against it.
        table_.Attach(1, 0x0100007F, link_);
    }

    // The entry only views the bytes, which live in this parameter until the call returns.
    // Whatever must outlast the call, such as a partial frame, has to be kept by the reassembly
    // itself.
    void Feed(std::string bytes, std::uint64_t id = 1, HeldBytes held = {}) {
        ReceiveEntry entry{id, ReceiveEntry::Kind::kData,
                           std::as_bytes(std::span(bytes.data(), bytes.size())), std::move(held)};
        reassembly_.ReassembleFrames(entry);
    }
    void End(bool normally, std::uint64_t id = 1) {
        ReceiveEntry entry{
            id,
            normally ? ReceiveEntry::Kind::kClosedNormally : ReceiveEntry::Kind::kClosedAbnormally,
            {},
            {}};
        reassembly_.ReassembleFrames(entry);
    }
    // (kind, payload text) of what was queued so far.
    std::vector<std::pair<int, std::string>> Taken() {
        std::vector<std::pair<int, std::string>> out;
        // TakeAll empties the queue, so each call shows just what came since the last one. A
        // payload is cut at its first NUL; without one, find gives npos and substr keeps it whole.
        for (auto& event : events_.TakeAll())
            out.emplace_back(event.kind, event.payload.substr(0, event.payload.find('\0')));
        return out;
    }

    ClientTable table_;
    EventQueue events_;
    Reassembly reassembly_;
    std::shared_ptr<FakeLink> link_ = std::make_shared<FakeLink>();
};

using Seen = std::vector<std::pair<int, std::string>>;

TEST_F(RelaynetReassembly, ChunkBoundariesDoNotChangeTheFrames) {
    // A text frame is 29 bytes longer than its text, so 271 characters make exactly 300.
    const std::string big = TextFrame(std::string(271, 'b'));  // 300 bytes
    ASSERT_EQ(big.size(), 300u);
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
        Seen seen;
    };
    const std::string one = TextFrame("one");
    const Case cases[] = {
        {"two frames in one chunk",
         {TextFrame("one") + TextFrame("two")},
         {{0, "one"}, {0, "two"}}},
        {"300 bytes as 100, 100, 100",
         {big.substr(0, 100), big.substr(100, 100), big.substr(200)},
         {{0, std::string(271, 'b')}}},
        {"a chunk ending inside the marker", {one.substr(0, 3), one.substr(3)}, {{0, "one"}}},
        {"a chunk ending inside the header", {one.substr(0, 20), one.substr(20)}, {{0, "one"}}},
        {"a stray chunk, then a frame", {"garbage", one}, {{0, "one"}}},
        {"a frame with a stray tail, then a frame",
         {one + "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", one},
         {{0, "one"}, {0, "one"}}},
        {"a frame and the start of the next",
         {one + one.substr(0, 10), one.substr(10)},
         {{0, "one"}, {0, "one"}}},
        {"file frames keep their kind",
         {Frame("n", 1) + Frame("d", 2) + Frame("", 3)},
         {{1, "n"}, {2, "d"}, {3, ""}}},
    };
    for (const auto& c : cases) {
        // All cases run on the same connection, so each must leave no unfinished bytes behind for
        // the next.
        for (const auto& chunk : c.chunks) Feed(chunk);
        EXPECT_EQ(Taken(), c.seen) << c.what;
    }
}

TEST_F(RelaynetReassembly, ByteByByteGivesEveryFrame) {
    const std::string stream =
        RegistrationFrame("127.0.0.1,pc-1") + TextFrame("hello") + TextFrame("");
    // One byte per entry puts a chunk boundary at every possible place, within the markers and
    // headers too.
    for (char c : stream) Feed(std::string(1, c));
    EXPECT_EQ(Taken(), (Seen{{12, "127.0.0.1,pc-1"}, {0, "hello"}, {0, ""}}));
}

TEST_F(RelaynetReassembly, RegistrationTakesTheFirstMarkerTextOnly) {
    Feed(TextFrame("before"));
    Feed(RegistrationFrame("127.0.0.1") + TextFrame("after"));
    Feed(RegistrationFrame("127.0.0.1,2"));  // once registered, a marker text is a text
    EXPECT_EQ(Taken(), (Seen{{0, "before"},
                             {12, "127.0.0.1"},
                             {0, "after"},
                             {0, "****CLIENTIPIS****,127.0.0.1,2"}}));
    std::lock_guard lock(table_.mutex());
    EXPECT_EQ(table_.FindById(1)->name, "127.0.0.1");
}

TEST_F(RelaynetReassembly, ALongNameIsReportedWholeAndStoredAsFiftyCharacters) {
    const std::string name = "127.0.0.1," + std::string(50, 'n');
    Feed(RegistrationFrame(name));
    auto events = events_.TakeAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].payload, name);
    // 10 characters of address and comma, 50 of name and the closing NUL make 61. The table keeps
    // the first 50 characters, so 40 of the n's.
    EXPECT_EQ(events[0].length, 61u);
    std::lock_guard lock(table_.mutex());
    EXPECT_EQ(table_.FindById(1)->name, name.substr(0, 50));
}

TEST_F(RelaynetReassembly, AnOversizeFrameClosesTheConnectionAndReportsItOnce) {
    Feed(RegistrationFrame("127.0.0.1"));
    Taken();
    // 100 bytes are enough: the header already declares more than the limit of 1000, so the close
    // does not wait for the rest of the frame.
    Feed(Frame(std::string(2000, 'x')).substr(0, 100));
    EXPECT_EQ(link_->closes, 1);
    Feed(TextFrame("late"));  // bytes after the close are dropped
    End(true);                // the close the server made is not a normal end
    // Kind 11 is the abnormal end, although End reported a normal one, and it comes once for both
    // the close and the end.
    EXPECT_EQ(Taken(), (Seen{{11, "127.0.0.1"}}));
    std::lock_guard lock(table_.mutex());
    EXPECT_EQ(table_.FindById(1), nullptr);
}

TEST_F(RelaynetReassembly, DisconnectEventsFollowRegistrationAndName) {
    End(true);  // unregistered, unnamed: nothing
    EXPECT_TRUE(Taken().empty());
    {
        // The lock is let go at the end of this block, before the feeds below go through the same
        // table.
        std::lock_guard lock(table_.mutex());
        table_.Attach(2, 0x0200000A, std::make_shared<FakeLink>());  // 10.0.0.2
        table_.Attach(3, 0x0300000A, std::make_shared<FakeLink>());
    }
    Feed(RegistrationFrame("10.0.0.2"), 2);
    Feed(RegistrationFrame("10.0.0.3,three"), 3);
    Taken();
    End(true, 2);
    End(false, 3);
    Feed(TextFrame("gone"), 3);  // a slot no one holds drops its bytes
    // Kind 13 is a normal end and 11 an abnormal one. Both carry the registered name, and the late
    // text for connection 3 adds nothing.
    EXPECT_EQ(Taken(), (Seen{{13, "10.0.0.2"}, {11, "10.0.0.3,three"}}));
}

// A name must begin with the connection's own address, so no machine can
// register as another: anything else is answered with HAVEEXIT, and the
// connection may try again.
TEST_F(RelaynetReassembly, ANameThatIsNotTheOwnAddressIsAnsweredWithHaveExit) {
    for (const char* name : {"pc", "127.0.0.2", "127.0.0.10", "127.0.0", "x,127.0.0.1", ""}) {
        Feed(RegistrationFrame(name));
        EXPECT_TRUE(Taken().empty()) << name;
    }
    ASSERT_EQ(link_->sent.size(), 6u);
    EXPECT_EQ(link_->sent[0], TextFrame("HAVEEXIT"));
    Feed(RegistrationFrame("127.0.0.1,001a2b3c4d5e,1.0"));  // the update agent's hello
    EXPECT_EQ(Taken(), (Seen{{12, "127.0.0.1,001a2b3c4d5e,1.0"}}));
}

// Every byte counted against a client goes back once the events cut from it
// are gone: a partial frame keeps its share until it completes.
TEST_F(RelaynetReassembly, HeldBytesFollowTheFramesCutFromThem) {
    auto credit = std::make_shared<ReceiveCredit>(1u << 20, nullptr);
    const std::string frames = TextFrame("one") + TextFrame("two");
    const std::string partial = TextFrame("three").substr(0, 10);
    const std::string bytes = frames + partial;
    // 64 bytes of whole frames, 32 each, and 10 of the partial one make 74 counted bytes.
    // HeldBytes takes over giving them back.
    credit->Take(bytes.size());
    Feed(bytes, 1, HeldBytes(credit, bytes.size()));
    EXPECT_EQ(credit->held(), bytes.size());
    {
        // The events are destroyed at the end of this block, which returns their 64 bytes. The 10
        // of the partial frame stay counted until the connection ends.
        auto events = events_.TakeAll();
        ASSERT_EQ(events.size(), 2u);
    }
    EXPECT_EQ(credit->held(), partial.size());
    End(false);
    EXPECT_EQ(credit->held(), 0u);
}

}  // namespace
}  // namespace relaynet
