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

class FakeLink final : public ClientLink {
  public:
    bool Send(std::string frame) override {
        sent.push_back(std::move(frame));
        return true;
    }
    void Close() override { ++closes; }
    int socket_number() const override { return 7; }
    std::vector<std::string> sent;
    int closes = 0;
};

class RelaynetReassembly : public ::testing::Test {
  protected:
    RelaynetReassembly() : table_(2, 10), reassembly_(table_, events_, 1000) {
        std::lock_guard lock(table_.mutex());
        table_.Attach(1, 0x0100007F, link_);
    }

    void Feed(std::string bytes, std::uint64_t id = 1) {
        ReceiveEntry entry{id, ReceiveEntry::Kind::kData, std::move(bytes)};
        reassembly_.Process(entry);
    }
    void End(bool normally, std::uint64_t id = 1) {
        ReceiveEntry entry{
            id,
            normally ? ReceiveEntry::Kind::kClosedNormally : ReceiveEntry::Kind::kClosedAbnormally,
            {}};
        reassembly_.Process(entry);
    }
    // (kind, payload text) of what was queued so far.
    std::vector<std::pair<int, std::string>> Taken() {
        std::vector<std::pair<int, std::string>> out;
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
        for (const auto& chunk : c.chunks) Feed(chunk);
        EXPECT_EQ(Taken(), c.seen) << c.what;
    }
}

TEST_F(RelaynetReassembly, ByteByByteGivesEveryFrame) {
    const std::string stream = RegistrationFrame("pc-1") + TextFrame("hello") + TextFrame("");
    for (char c : stream) Feed(std::string(1, c));
    EXPECT_EQ(Taken(), (Seen{{12, "pc-1"}, {0, "hello"}, {0, ""}}));
}

TEST_F(RelaynetReassembly, RegistrationTakesTheFirstMarkerTextOnly) {
    Feed(TextFrame("before"));
    Feed(RegistrationFrame("pc-1") + TextFrame("after"));
    Feed(RegistrationFrame("pc-2"));  // once registered, a marker text is a text
    EXPECT_EQ(Taken(),
              (Seen{{0, "before"}, {12, "pc-1"}, {0, "after"}, {0, "****CLIENTIPIS****,pc-2"}}));
    std::lock_guard lock(table_.mutex());
    EXPECT_EQ(table_.FindById(1)->name, "pc-1");
}

TEST_F(RelaynetReassembly, ALongNameIsReportedWholeAndStoredAsFiftyCharacters) {
    const std::string name(60, 'n');
    Feed(RegistrationFrame(name));
    auto events = events_.TakeAll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].payload, name);
    EXPECT_EQ(events[0].length, 61u);
    std::lock_guard lock(table_.mutex());
    EXPECT_EQ(table_.FindById(1)->name, name.substr(0, 50));
}

TEST_F(RelaynetReassembly, AnOversizeFrameClosesTheConnectionAndReportsItOnce) {
    Feed(RegistrationFrame("pc-1"));
    Taken();
    Feed(Frame(std::string(2000, 'x')).substr(0, 100));
    EXPECT_EQ(link_->closes, 1);
    Feed(TextFrame("late"));  // bytes after the close are dropped
    End(true);                // the close the server made is not a normal end
    EXPECT_EQ(Taken(), (Seen{{11, "pc-1"}}));
    std::lock_guard lock(table_.mutex());
    EXPECT_EQ(table_.FindById(1), nullptr);
}

TEST_F(RelaynetReassembly, DisconnectEventsFollowRegistrationAndName) {
    End(true);  // unregistered, unnamed: nothing
    EXPECT_TRUE(Taken().empty());
    {
        std::lock_guard lock(table_.mutex());
        table_.Attach(2, 1, std::make_shared<FakeLink>());
        table_.Attach(3, 1, std::make_shared<FakeLink>());
    }
    Feed(RegistrationFrame("two"), 2);
    Feed(RegistrationFrame("three"), 3);
    Taken();
    End(true, 2);
    End(false, 3);
    Feed(TextFrame("gone"), 3);  // a slot no one holds drops its bytes
    EXPECT_EQ(Taken(), (Seen{{13, "two"}, {11, "three"}}));
}

TEST_F(RelaynetReassembly, ADuplicateNameFromAnotherAddressIsAnsweredWithHaveExit) {
    auto other = std::make_shared<FakeLink>();
    {
        std::lock_guard lock(table_.mutex());
        table_.Attach(2, 0x0200007F, other);  // 127.0.0.2
    }
    Feed(RegistrationFrame("pc"));
    Feed(RegistrationFrame("pc"), 2);
    EXPECT_EQ(Taken(), (Seen{{12, "pc"}}));
    ASSERT_EQ(other->sent.size(), 1u);
    EXPECT_EQ(other->sent[0], TextFrame("HAVEEXIT"));
    Feed(RegistrationFrame("PC"), 2);  // exact comparison: another case is another name
    EXPECT_EQ(Taken(), (Seen{{12, "PC"}}));
}

}  // namespace
}  // namespace relaynet
