// A burst of large broadcasts: readers that keep up get every text, whole
// and in order; a reader that stops reading is dropped (closed, logged
// once) after a gapless part of the stream, never thinned; readers that
// come and go meanwhile see gapless stretches; and each broadcast counts
// only the connections it was queued for.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace crest::comm {
namespace {

using namespace std::chrono_literals;

constexpr int kTexts = 2000;
constexpr std::size_t kPadding = 30 * 1024;

std::string BurstText(int seq) {
    return "T|PT_Burst|" + std::to_string(seq) + "|" + std::string(kPadding, 'p') + "|E";
}

// The number of a whole burst text; nullopt for anything else.
std::optional<int> BurstNumber(const std::string& text) {
    constexpr std::string_view kPrefix = "T|PT_Burst|";
    if (text.rfind(kPrefix, 0) != 0) return std::nullopt;
    int seq = -1;
    const char* at = text.data() + kPrefix.size();
    if (std::from_chars(at, text.data() + text.size(), seq).ec != std::errc() || seq < 0) {
        return std::nullopt;
    }
    if (text != BurstText(seq)) return std::nullopt;
    return seq;
}

// What one reader saw: the burst texts from `first` on without a gap, and
// whatever went wrong.
struct Stretch {
    int first = -1;
    int count = 0;
    std::vector<std::string> faults;

    void Take(const std::string& text) {
        if (text.rfind("T|PT_Burst|", 0) != 0) return;
        const auto seq = BurstNumber(text);
        if (!seq) {
            faults.push_back("a text arrived cut: " + text.substr(0, 40));
        } else if (first < 0) {
            first = *seq;
            count = 1;
        } else if (*seq != first + count) {
            faults.push_back("expected " + std::to_string(first + count) + " got " +
                             std::to_string(*seq));
        } else {
            ++count;
        }
    }
};

// The log lines, cut short: each send is logged with its 30 KB text.
struct ShortLines final : CommLogSink {
    explicit ShortLines(std::shared_ptr<testing::MemorySink::Lines> lines)
        : lines(std::move(lines)) {}
    void WriteLine(std::string_view line) override {
        std::lock_guard lock(lines->mutex);
        lines->lines.emplace_back(line.substr(0, 200));
    }
    std::shared_ptr<testing::MemorySink::Lines> lines;
};

class BurstTest : public testing::ServerFixture {
  protected:
    void Adjust(HubSettings& settings) override {
        // Long enough that a reader that keeps up is never taken for a slow
        // one on a loaded machine.
        settings.server.send_wait = 5s;
    }
    CommLog& Log() override { return short_log_; }

    // Reads until the stream ends or `done` is set and nothing came for a while.
    static Stretch ReadAll(peers::StudentPeer& peer, const std::atomic<bool>& done) {
        Stretch stretch;
        for (;;) {
            const auto text = peer.Receive(200ms);
            if (text) {
                stretch.Take(*text);
            } else if (peer.closed() || done) {
                return stretch;
            }
        }
    }

    CommLog short_log_{std::make_unique<ShortLines>(log.lines)};
};

TEST_F(BurstTest, FastReadersGetEveryTextAndASlowOneIsDroppedAfterAGaplessPart) {
    std::vector<std::unique_ptr<peers::StudentPeer>> fast;
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
        fast.push_back(Peer(address));
    auto slow = Peer("127.0.0.5");

    std::vector<std::size_t> counts(kTexts);
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        for (int i = 0; i < kTexts; ++i) counts[i] = hub->Server().Broadcast(BurstText(i));
        sent = true;
    });
    std::vector<Stretch> seen(fast.size());
    std::vector<std::thread> readers;
    for (std::size_t r = 0; r < fast.size(); ++r) {
        readers.emplace_back([&, r] { seen[r] = ReadAll(*fast[r], sent); });
    }
    // The slow reader takes a few texts and then nothing until the burst is over.
    Stretch slow_seen;
    for (int i = 0; i < 10; ++i) {
        const auto text = slow->Receive(testing::kDeadline);
        ASSERT_TRUE(text) << i;
        slow_seen.Take(*text);
    }
    sender.join();
    for (auto& reader : readers) reader.join();
    const Stretch rest = ReadAll(*slow, sent);

    for (std::size_t r = 0; r < fast.size(); ++r) {
        EXPECT_EQ(seen[r].first, 0) << r;
        EXPECT_EQ(seen[r].count, kTexts) << r;
        EXPECT_TRUE(seen[r].faults.empty()) << r << ": " << seen[r].faults.front();
    }
    // The slow one: a gapless stretch from the first text, then its end.
    EXPECT_TRUE(slow->closed());
    EXPECT_EQ(slow_seen.first, 0);
    EXPECT_TRUE(rest.first < 0 || rest.first == slow_seen.count);
    EXPECT_TRUE(rest.faults.empty()) << rest.faults.front();
    const int slow_got = slow_seen.count + rest.count;
    // Every broadcast counted the fast readers, and the slow one until it went.
    const auto dropped_at = std::find(counts.begin(), counts.end(), 3u) - counts.begin();
    ASSERT_LT(dropped_at, kTexts) << "the slow reader was never dropped";
    for (int i = 0; i < kTexts; ++i) EXPECT_EQ(counts[i], i < dropped_at ? 4u : 3u) << i;
    EXPECT_LE(slow_got, dropped_at);
    int drops = 0;
    for (const auto& line : log.All()) {
        drops += line.find("接收过慢，关闭连接(EnetDisconnect)：127.0.0.5") != std::string::npos;
    }
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(Called("Leave 127.0.0.5 EnetDisconnect"));
}

// Readers join and leave (closing or resetting) while the burst goes on;
// the ones that stay get it all, each comer sees a gapless stretch, and a
// student is served at the end.
TEST_F(BurstTest, ReadersThatComeAndGoMidBurstSeeGaplessStretches) {
    auto steady_a = Peer("127.0.0.2");
    auto steady_b = Peer("127.0.0.3");
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        for (int i = 0; i < kTexts; ++i) hub->Server().Broadcast(BurstText(i));
        sent = true;
    });
    Stretch a_seen, b_seen;
    std::thread reader_a([&] { a_seen = ReadAll(*steady_a, sent); });
    std::thread reader_b([&] { b_seen = ReadAll(*steady_b, sent); });

    std::vector<std::string> comer_faults;
    int comers = 0;
    for (int round = 0; !sent; ++round) {
        const std::string address = "127.0.1." + std::to_string(round % 200 + 1);
        auto comer = Peer(address);
        Stretch stretch;
        const int wanted = 5 + round % 40;
        while (stretch.count < wanted && !sent) {
            if (const auto text = comer->Receive(1s)) stretch.Take(*text);
        }
        for (const auto& fault : stretch.faults) comer_faults.push_back(address + ": " + fault);
        if (round % 2 == 0) {
            comer->Close();
        } else {
            comer->Reset();
        }
        ++comers;
    }
    sender.join();
    reader_a.join();
    reader_b.join();
    for (const Stretch* steady : {&a_seen, &b_seen}) {
        EXPECT_EQ(steady->first, 0);
        EXPECT_EQ(steady->count, kTexts);
        EXPECT_TRUE(steady->faults.empty()) << steady->faults.front();
    }
    EXPECT_GT(comers, 1);
    for (const auto& fault : comer_faults) ADD_FAILURE() << fault;

    auto next = Peer("127.0.0.9");
    ASSERT_TRUE(next->SendText("127.0.0.9S|HeartBeat"));
    EXPECT_TRUE(next->WaitFor("T|PT_HEARTBEAT|HeartBeat", testing::kDeadline));
}

}  // namespace
}  // namespace crest::comm
