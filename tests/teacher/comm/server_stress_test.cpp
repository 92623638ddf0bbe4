// The classroom server under load from every side at once: eight threads
// broadcast and send to single students while other students register,
// reset, close and reconnect. Students that stay connected must get every
// frame whole and in order; newcomers must be served throughout. A server
// that locks up cannot be shut down, so a watchdog ends the program then.

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "student_peer/student_peer.h"

namespace crest::comm {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSenderThreads = 8;
constexpr int kStayers = 10;
constexpr int kChurners = 40;
constexpr auto kStallLimit = 10s;  // no progress this long: the server is stuck
constexpr auto kServeLimit = 10s;  // a registration not answered in this time failed

// 30 s unless CRESTHALL_STRESS_SECONDS says otherwise (for a quick local run).
std::chrono::seconds RunTime() {
    if (const char* text = std::getenv("CRESTHALL_STRESS_SECONDS")) {
        int seconds = 0;
        const auto end = text + std::string_view(text).size();
        if (std::from_chars(text, end, seconds).ptr == end && seconds > 0) {
            return std::chrono::seconds(seconds);
        }
    }
    return 30s;
}

std::string StayerAddress(int i) { return "127.0.3." + std::to_string(i + 1); }
std::string ChurnerAddress(int i) { return "127.0.4." + std::to_string(i + 1); }

// A log that counts its lines and keeps none: the log path runs under load
// without filling the memory.
struct CountingSink : CommLogSink {
    std::atomic<long>* lines;
    explicit CountingSink(std::atomic<long>* l) : lines(l) {}
    void WriteLine(std::string_view) override { lines->fetch_add(1, std::memory_order_relaxed); }
};

// "T|PT_Stress|<kind>|<sender>|<seq>|<padding>|E": the padding's length
// follows from seq, so a cut or mixed frame cannot pass as whole.
std::string StressText(char kind, int sender, long seq) {
    return "T|PT_Stress|" + std::string(1, kind) + "|" + std::to_string(sender) + "|" +
           std::to_string(seq) + "|" + std::string(static_cast<std::size_t>(seq % 300), 'p') + "|E";
}

struct Parsed {
    char kind;
    int sender;
    long seq;
};

std::optional<Parsed> ParseStress(const std::string& text) {
    constexpr std::string_view kPrefix = "T|PT_Stress|";
    if (text.rfind(kPrefix, 0) != 0 || text.size() < kPrefix.size() + 2) return std::nullopt;
    Parsed parsed{text[kPrefix.size()], 0, 0};
    const char* at = text.data() + kPrefix.size() + 2;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(at, end, parsed.sender);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != '|') return std::nullopt;
    r = std::from_chars(r.ptr + 1, end, parsed.seq);
    if (r.ec != std::errc()) return std::nullopt;
    if (text != StressText(parsed.kind, parsed.sender, parsed.seq)) return std::nullopt;
    return parsed;
}

// What the test observed, shared by its threads.
struct Record {
    std::atomic<long> progress{0};  // frames read and registrations served
    std::atomic<long> served{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;  // guards failures
    std::vector<std::string> failures;

    void Fail(std::string what) {
        std::lock_guard lock(mutex);
        if (failures.size() < 20) failures.push_back(std::move(what));
    }
};

// A student that stays connected from start to end and checks each sender's
// sequence of broadcasts and of texts sent to it alone.
class Stayer {
  public:
    Stayer(std::string address, int port) : address_(std::move(address)) {
        ok_ = peer_.Connect(address_, "127.0.0.1", port) && peer_.Register() &&
              peer_.WaitFor("T|PT_GetStudentInfo", 60s);
    }
    bool ok() const { return ok_; }
    const std::string& address() const { return address_; }

    // Reads until `stop` and then until the last texts the senders report
    // have arrived (or the time-out passes).
    void Read(Record& record, const std::atomic<bool>& senders_done,
              const std::vector<std::atomic<long>>& last_broadcast,
              const std::vector<std::atomic<long>>& last_single) {
        Clock::time_point drain_deadline{};
        for (;;) {
            // The backlog the senders left drains as fast as a loaded machine lets it.
            if (senders_done && drain_deadline == Clock::time_point{}) {
                drain_deadline = Clock::now() + 60s;
            }
            if (senders_done && Complete(last_broadcast, last_single)) return;
            if (drain_deadline != Clock::time_point{} && Clock::now() > drain_deadline) {
                record.Fail(address_ + ": texts missing at the end");
                return;
            }
            const auto text = peer_.Receive(100ms);
            if (!text) {
                if (peer_.closed()) {
                    record.Fail(address_ + ": the server closed a student that stayed");
                    return;
                }
                continue;
            }
            record.progress.fetch_add(1, std::memory_order_relaxed);
            if (text->rfind("T|PT_Stress|", 0) != 0) continue;
            const auto parsed = ParseStress(*text);
            if (!parsed || parsed->sender < 0 || parsed->sender >= kSenderThreads ||
                (parsed->kind != 'B' && parsed->kind != 'S')) {
                record.Fail(address_ + ": a frame arrived cut or mixed: " + text->substr(0, 60));
                continue;
            }
            long& last = parsed->kind == 'B' ? broadcast_[parsed->sender] : single_[parsed->sender];
            if (parsed->seq != last + 1) {
                record.Fail(address_ + ": sender " + std::to_string(parsed->sender) + " kind " +
                            parsed->kind + " expected " + std::to_string(last + 1) + " got " +
                            std::to_string(parsed->seq));
            }
            last = parsed->seq;
            // Each sender's round n is its broadcast n, then its text n to this
            // stayer: the two kinds interleave in that order.
            const long other =
                parsed->kind == 'B' ? single_[parsed->sender] + 1 : broadcast_[parsed->sender];
            if (other != parsed->seq) {
                record.Fail(address_ + ": sender " + std::to_string(parsed->sender) + " " +
                            parsed->kind + std::to_string(parsed->seq) +
                            " out of order with its other kind");
            }
        }
    }

  private:
    bool Complete(const std::vector<std::atomic<long>>& last_broadcast,
                  const std::vector<std::atomic<long>>& last_single) const {
        for (int s = 0; s < kSenderThreads; ++s) {
            if (broadcast_[s] < last_broadcast[s]) return false;
            if (single_[s] < last_single[s]) return false;
        }
        return true;
    }

    std::string address_;
    peers::StudentPeer peer_;
    bool ok_ = false;
    long broadcast_[kSenderThreads] = {};
    long single_[kSenderThreads] = {};
};

// Connects, registers, asks for a heartbeat and leaves in one of several
// ways, again and again; each registration must be answered.
void Churn(int index, int port, Record& record) {
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
    const std::string address = ChurnerAddress(index);
    std::vector<std::unique_ptr<peers::StudentPeer>> older;
    while (!record.stop) {
        auto peer = std::make_unique<peers::StudentPeer>();
        if (!peer->Connect(address, "127.0.0.1", port) || !peer->Register() ||
            !peer->WaitFor("T|PT_GetStudentInfo", kServeLimit)) {
            if (record.stop) return;
            record.Fail(address + ": registration not answered within the limit");
            continue;
        }
        record.served.fetch_add(1, std::memory_order_relaxed);
        record.progress.fetch_add(1, std::memory_order_relaxed);
        if (!peer->SendText(address + "S|HeartBeat") ||
            !peer->WaitFor("T|PT_HEARTBEAT|HeartBeat", kServeLimit)) {
            if (record.stop) return;
            record.Fail(address + ": heartbeat not answered within the limit");
        }
        older.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
        switch (random() % 3) {
            case 0:
                peer->Reset();
                break;
            case 1:
                peer->Close();
                break;
            default:
                // Left open: the next registration under this address replaces it.
                older.push_back(std::move(peer));
                break;
        }
    }
}

TEST(ClassroomServerStress, SendersAndChurningStudentsNeverLockTheServerUp) {
    const auto run_time = RunTime();
    std::atomic<long> log_lines{0};
    StandInOwner owner;
    CommLog log(std::make_unique<CountingSink>(&log_lines));
    HubSettings settings;
    settings.local_address = "127.0.0.1";
    settings.server.listen_address = "127.0.0.1";
    settings.server.backlog = 128;
    owner.state.m_nTcpPort = 0;
    CCommunicate hub(owner, log, settings);
    ASSERT_TRUE(hub.CreateTcpThread());
    const auto bound = hub.Server().WaitUntilListening(60s);
    ASSERT_TRUE(bound);
    const int port = *bound;

    Record record;
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        long seen = -1;
        auto last_change = Clock::now();
        const auto hard_limit = Clock::now() + run_time + 90s;
        while (!finished) {
            std::this_thread::sleep_for(200ms);
            const long now_progress = record.progress.load();
            if (now_progress != seen) {
                seen = now_progress;
                last_change = Clock::now();
            }
            if (Clock::now() - last_change > kStallLimit || Clock::now() > hard_limit) {
                std::fprintf(stderr,
                             "watchdog: the classroom server stopped answering (%ld frames and "
                             "registrations seen); failing the test\n",
                             now_progress);
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    });

    std::vector<std::unique_ptr<Stayer>> stayers;
    for (int i = 0; i < kStayers; ++i) {
        stayers.push_back(std::make_unique<Stayer>(StayerAddress(i), port));
        ASSERT_TRUE(stayers.back()->ok()) << StayerAddress(i);
    }

    std::vector<std::atomic<long>> last_broadcast(kSenderThreads);
    std::vector<std::atomic<long>> last_single(kSenderThreads);
    std::atomic<bool> senders_done{false};
    std::vector<std::thread> readers;
    for (auto& stayer : stayers) {
        readers.emplace_back(
            [&, s = stayer.get()] { s->Read(record, senders_done, last_broadcast, last_single); });
    }
    std::vector<std::thread> churners;
    for (int i = 0; i < kChurners; ++i) churners.emplace_back([&, i] { Churn(i, port, record); });

    // Round n of sender s: one broadcast and one text to each stayer alone,
    // both numbered n, so each stayer expects 1, 2, ... of each kind from s.
    const auto end = Clock::now() + run_time;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenderThreads; ++s) {
        senders.emplace_back([&, s] {
            long seq = 0;
            while (Clock::now() < end) {
                ++seq;
                const std::size_t reached = hub.Server().Broadcast(StressText('B', s, seq));
                if (reached < kStayers) record.Fail("a broadcast missed stayers");
                for (const auto& stayer : stayers) {
                    if (!hub.Server().SendTo(stayer->address(), StressText('S', s, seq))) {
                        record.Fail("a send to " + stayer->address() + " failed");
                    }
                }
                last_broadcast[s] = seq;
                last_single[s] = seq;
                std::this_thread::sleep_for(2ms);
            }
        });
    }
    for (auto& t : senders) t.join();
    senders_done = true;
    for (auto& t : readers) t.join();
    record.stop = true;
    for (auto& t : churners) t.join();
    finished = true;
    watchdog.join();

    long sent = 0;
    for (const auto& n : last_broadcast) sent += n;
    std::printf("%ld rounds sent, %ld registrations served, %ld log lines\n", sent,
                record.served.load(), log_lines.load());
    EXPECT_GT(sent, kSenderThreads * 100L) << "the senders hardly ran";
    EXPECT_GT(record.served.load(), kChurners * 5L) << "newcomers were hardly served";
    EXPECT_GT(log_lines.load(), 0);
    std::lock_guard lock(record.mutex);
    for (const auto& f : record.failures) ADD_FAILURE() << f;
    EXPECT_TRUE(record.failures.empty());
}

}  // namespace
}  // namespace crest::comm
