// Students that come and go while the server floods them with large texts,
// in a host that leaves SIGPIPE at its default: the server goes on and
// serves the next student.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace crest::comm {
namespace {

class BrokenPipeTest : public testing::ServerFixture {
  protected:
    void SetUp() override {
        // The host this test plays ignores nothing.
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &action, nullptr);
        ServerFixture::SetUp();
    }
    // The flood logs each text it sends to each student: kept in memory,
    // those lines would grow by hundreds of megabytes a second.
    CommLog& Log() override { return silent_; }

    CommLog silent_{nullptr};
};

TEST_F(BrokenPipeTest, StudentsThatCloseMidFloodNeverEndTheServer) {
    const std::string text = "T|PT_Big|" + std::string(30 * 1024, 'x');
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        while (!stop) {
            hub->Server().Broadcast(text);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    // Rounds of ten students that take texts and then go at once: by reset,
    // by close, or half-closed first and then reset, which leaves the
    // server's socket broken while it may still be writing to it.
    for (int round = 0; round < 30; ++round) {
        std::vector<std::unique_ptr<peers::StudentPeer>> students;
        for (int i = 0; i < 10; ++i) {
            const std::string address = "127.0.0." + std::to_string(10 + i);
            students.push_back(Peer(address));
            // The server is writing to it when it goes.
            EXPECT_TRUE(students.back()->WaitFor(text, testing::kDeadline)) << address;
        }
        for (auto& student : students) {
            switch (round % 3) {
                case 0:
                    student->Reset();
                    break;
                case 1:
                    student->Close();
                    break;
                default:
                    ::shutdown(student->fd(), SHUT_WR);
                    student->Reset();
            }
        }
    }
    stop = true;
    flood.join();

    auto next = Peer("127.0.0.2");
    ASSERT_TRUE(next->SendText("127.0.0.2S|HeartBeat"));
    EXPECT_TRUE(next->WaitFor("T|PT_HEARTBEAT|HeartBeat", testing::kDeadline));
    struct sigaction now {};
    ::sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the server left the host's signals alone";
}

}  // namespace
}  // namespace crest::comm
