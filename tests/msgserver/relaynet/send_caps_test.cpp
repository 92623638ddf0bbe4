// What the server holds for clients that read slowly or go away: sends over
// a client's own or the overall cap are refused and logged once per run of
// refusals, the other clients' frames still arrive, what was held goes back,
// and clients that break their connections mid-flood never end a host that
// leaves SIGPIPE at its default.

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "harness/wait_until.h"
#include "server_fixture.h"

namespace relaynet {
namespace {

using testing::ServerTest;
using testing::TestClient;
using namespace std::chrono_literals;

constexpr auto kDeadline = 60s;
// A socket buffer size the kernel raises to its least.
constexpr int kLeastBuffer = 1;

// "<seq>|" and 30 KB, so a receiver can tell order and wholeness.
std::string Numbered(int seq) { return std::to_string(seq) + "|" + std::string(30 * 1024, 'x'); }

// Reads texts on a thread of its own until the connection ends.
class Reader {
  public:
    explicit Reader(std::unique_ptr<TestClient> client)
        : client_(std::move(client)), thread_([this] {
              while (auto text = client_->ReadText(kDeadline)) {
                  std::lock_guard lock(mutex_);
                  texts_.push_back(std::move(*text));
              }
          }) {}
    ~Reader() {
        client_->ShutDown();
        thread_.join();
    }
    std::vector<std::string> texts() {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    bool WaitFor(std::size_t count) {
        return crest::harness::WaitUntil([&] { return texts().size() >= count; }, kDeadline);
    }

  private:
    std::unique_ptr<TestClient> client_;
    std::mutex mutex_;  // guards texts_
    std::vector<std::string> texts_;
    std::thread thread_;
};

class SendCaps : public ServerTest {
  protected:
    void SetUp() override {
        log_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(200);
        spdlog::default_logger()->sinks().push_back(log_);
    }
    void TearDown() override {
        ServerTest::TearDown();
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), log_), sinks.end());
    }
    int Lines(const std::string& fragment) {
        int n = 0;
        for (const auto& line : log_->last_formatted())
            n += line.find(fragment) != std::string::npos;
        return n;
    }
    int SendTo(const std::string& name, const std::string& text) {
        return server_->Send(text.c_str(), name.c_str(), kSendToName);
    }
    // Sends numbered texts to `name` until one is refused; the count sent,
    // -1 when none was.
    int FillUntilRefused(const std::string& name, int first_seq) {
        for (int i = 0; i < 20000; ++i) {
            if (SendTo(name, Numbered(first_seq + i)) != 0) return i;
        }
        return -1;
    }
    const SendBudget& Budget() { return server_->server()->send_budget(); }

    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log_;
};

TEST_F(SendCaps, AClientOverItsCapIsRefusedOncePerRunAndTheOthersGoOn) {
    Settings settings = testing::TestSettings();
    settings.max_send_queue_bytes = 1u << 20;
    StartServer(settings);
    // The slow one never reads, and the kernel holds less than one text for
    // it (its window and the server's send buffer at their least): every
    // text sent to it stays queued in the server, however soon the server's
    // loop gets to write, so a refusal stands until it reads.
    auto slow = Connect("127.0.0.2", "127.0.0.2", kLeastBuffer);
    ASSERT_TRUE(slow->SetServerSendBuffer(kLeastBuffer));
    Reader reader(Connect("127.0.0.3", "127.0.0.3"));

    EXPECT_GT(FillUntilRefused("127.0.0.2", 0), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SendTo("127.0.0.2", Numbered(i)), -1);
    EXPECT_EQ(Lines("sends to 127.0.0.2 refused from now on (its own send cap)"), 1);
    // Sending to all counts as refused too, and still reaches the reader.
    EXPECT_EQ(server_->Send(Numbered(0).c_str(), "", kSendToAll), -1);
    // The reader's 1.5 MB go out in batches below its own cap, each once the
    // last has been read, so a reader slowed by a loaded machine is not
    // refused for being slow.
    for (int i = 1; i <= 50; ++i) {
        ASSERT_EQ(SendTo("127.0.0.3", Numbered(i)), 0) << i;
        if (i % 10 == 0) {
            ASSERT_TRUE(reader.WaitFor(static_cast<std::size_t>(i) + 1)) << i;
        }
    }
    const auto texts = reader.texts();
    for (int i = 0; i <= 50; ++i) EXPECT_EQ(texts[i], Numbered(i)) << i;
    EXPECT_LE(Budget().used(), settings.max_send_queue_bytes + 60 * 31 * 1024);

    // Once the slow one reads again its sends go through; a new run of
    // refusals is logged once more.
    slow->SetReceiveBuffer(1 << 20);
    ASSERT_TRUE(slow->SetServerSendBuffer(1 << 20));
    std::atomic<bool> draining{true};
    std::thread drain([&] {
        while (draining && slow->ReadFrame(100ms)) {
        }
    });
    ASSERT_TRUE(
        crest::harness::WaitUntil([&] { return SendTo("127.0.0.2", "again") == 0; }, kDeadline));
    draining = false;
    drain.join();
    EXPECT_GE(FillUntilRefused("127.0.0.2", 0), 0);
    EXPECT_EQ(Lines("sends to 127.0.0.2 refused from now on"), 2);
}

// Four clients that never read against an overall cap below their four own
// caps: each is held to its share, the total stays under the cap, the reader
// that keeps up is never refused and gets every text whole and in order, and
// what was held goes back once the slow ones leave.
TEST_F(SendCaps, SlowReadersNeverHoldMoreThanTheOverallCap) {
    Settings settings = testing::TestSettings();
    settings.max_send_queue_bytes = 2u << 20;
    settings.max_total_send_queue_bytes = 4u << 20;
    StartServer(settings);
    std::vector<std::unique_ptr<TestClient>> slow;
    for (int i = 0; i < 4; ++i) {
        const std::string address = "127.0.0." + std::to_string(10 + i);
        slow.push_back(Connect(address, address));
    }
    Reader reader(Connect("127.0.0.3", "127.0.0.3"));

    std::vector<std::string> sent;
    int refused_slow = 0;
    for (int seq = 0; seq < 600; ++seq) {
        for (int i = 0; i < 4; ++i)
            refused_slow += SendTo("127.0.0." + std::to_string(10 + i), Numbered(seq)) != 0;
        ASSERT_EQ(SendTo("127.0.0.3", Numbered(seq)), 0) << seq;
        sent.push_back(Numbered(seq));
        ASSERT_LE(Budget().used(), settings.max_total_send_queue_bytes);
        // The reader keeps up: never more than ten texts behind.
        if (seq % 10 == 9) {
            ASSERT_TRUE(reader.WaitFor(sent.size()));
        }
    }
    EXPECT_GT(refused_slow, 0);
    EXPECT_LE(Budget().peak(), settings.max_total_send_queue_bytes);
    EXPECT_GE(Lines("(its share of the server's overall send cap)"), 4);
    EXPECT_EQ(reader.texts(), sent);

    for (auto& client : slow) client->Reset();
    EXPECT_TRUE(crest::harness::WaitUntil([&] { return Budget().used() == 0; }, kDeadline))
        << Budget().used() << " bytes still held";
    EXPECT_EQ(SendTo("127.0.0.3", "after"), 0);
}

// Rounds of clients that take texts and go at once, by reset, by close, or
// half-closed first, while the host floods them.
TEST_F(SendCaps, ClientsThatBreakTheirConnectionsMidFloodNeverEndTheHost) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &action, nullptr);
    StartServer();
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        while (!stop) {
            server_->Send(Numbered(0).c_str(), "", kSendToAll);
            std::this_thread::sleep_for(500us);
        }
    });
    for (int round = 0; round < 30; ++round) {
        std::vector<std::unique_ptr<TestClient>> clients;
        for (int i = 0; i < 10; ++i) {
            const std::string address = "127.0.0." + std::to_string(20 + i);
            clients.push_back(Connect(address, address));
            EXPECT_TRUE(clients.back()->ReadText(kDeadline)) << address;
        }
        for (auto& client : clients) {
            if (round % 3 == 2) client->HalfClose();
            if (round % 3 == 1) {
                client->Close();
            } else {
                client->Reset();
            }
        }
    }
    stop = true;
    flood.join();
    Reader next(Connect("127.0.0.2", "127.0.0.2"));
    ASSERT_EQ(SendTo("127.0.0.2", "still here"), 0);
    EXPECT_TRUE(next.WaitFor(1));
}

}  // namespace
}  // namespace relaynet
