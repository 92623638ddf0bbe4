// The classroom server's limits: connection caps, the registration time-out,
// and a listener that never spins on failed accepts.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "idle_connection.h"
#include "server_fixture.h"

namespace crest::comm {
namespace {

using testing::Eventually;
using namespace std::chrono_literals;

int CountLines(testing::MemoryLog& log, const std::string& fragment) {
    int n = 0;
    for (const auto& line : log.All()) n += line.find(fragment) != std::string::npos;
    return n;
}

class CapsTest : public testing::ServerFixture {
  protected:
    void Adjust(HubSettings& settings) override {
        settings.server.max_clients = 4;
        settings.server.max_clients_per_address = 2;
    }
};

TEST_F(CapsTest, ConnectionsOverACapMakeRoomOrAreClosed) {
    auto a1 = Peer("127.0.0.2", false);
    auto a2 = Peer("127.0.0.2", false);
    ASSERT_TRUE(Eventually([&] { return hub->Server().ClientCount() == 2; }));
    auto a3 = Peer("127.0.0.2", false);
    EXPECT_TRUE(a3->WaitClosed(testing::kDeadline)) << "a third from one address";
    auto b = Peer("127.0.0.3");
    auto c = Peer("127.0.0.4");
    // A fifth in all: the oldest connection that never registered makes room.
    auto d = Peer("127.0.0.5");
    EXPECT_TRUE(a1->WaitClosed(testing::kDeadline));
    EXPECT_TRUE(log.Contains("腾出连接，关闭未注册的连接(EnetDisconnect)：127.0.0.2"));
    auto e = Peer("127.0.0.6");
    EXPECT_TRUE(a2->WaitClosed(testing::kDeadline));
    // Every one has registered: a newcomer is turned away.
    auto f = Peer("127.0.0.7", false);
    EXPECT_TRUE(f->WaitClosed(testing::kDeadline)) << "a fifth among registered ones";
    EXPECT_EQ(hub->Server().ClientCount(), 4u);
    // A freed place is taken again.
    b->Close();
    ASSERT_TRUE(Eventually([&] { return hub->Server().ClientCount() == 3; }));
    auto g = Peer("127.0.0.8");
    EXPECT_TRUE(hub->Server().SendTo("127.0.0.8", "T|PT_In"));
    EXPECT_EQ(g->Receive(testing::kDeadline), "T|PT_In");
    EXPECT_EQ(CountLines(log, "拒绝连接："), 1) << "refusals are logged now and then";
}

// The time-out outlasts a registration on a loaded machine: a student that
// registers at once must never be taken for an idle connection.
class RegisterTimeoutTest : public testing::ServerFixture {
  protected:
    void Adjust(HubSettings& settings) override { settings.server.register_timeout = 3s; }
};

TEST_F(RegisterTimeoutTest, ConnectionsThatNeverRegisterAreClosed) {
    // The student comes first, so once the idle one is closed the student's
    // own time is up as well.
    auto student = Peer("127.0.0.3");
    auto idle = Peer("127.0.0.2", false);
    EXPECT_TRUE(idle->WaitClosed(testing::kDeadline));
    EXPECT_TRUE(log.Contains("注册超时，关闭连接(EnetDisconnect)：127.0.0.2"));
    ASSERT_TRUE(student->SendText("127.0.0.3S|HeartBeat"));
    EXPECT_EQ(student->Receive(testing::kDeadline), "T|PT_HEARTBEAT|HeartBeat")
        << "a registered one stays";
}

// User and system time this process has used.
std::chrono::microseconds CpuTime() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Holds `count` connections to the port from 127.0.1.1 on, never a word,
// in a process of its own (with the descriptors `limit` allows); ends with
// the test.
pid_t HoldIdleConnections(int port, int count, const rlimit& limit) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    for (int i = 0; i < count; ++i) testing::IdleConnection(port, i);
    for (;;) ::pause();
}

class DescriptorLimitTest : public testing::ServerFixture {
  protected:
    void Adjust(HubSettings& settings) override {
        // Every idle connection waits in the kernel's queue at once, and
        // stays long enough to exhaust the descriptors on a loaded machine.
        settings.server.backlog = 128;
        settings.server.register_timeout = 3s;
        settings.server.accept_error_pause = 100ms;
    }
    void TearDown() override {
        if (idle_ > 0) {
            ::kill(idle_, SIGKILL);
            ::waitpid(idle_, nullptr, 0);
        }
        ::setrlimit(RLIMIT_NOFILE, &saved_);
        ServerFixture::TearDown();
    }
    pid_t idle_ = 0;
    rlimit saved_{};
};

// More idle connections than descriptors: accepts fail and say so now and
// then, the oldest idle connections make room for those that wait, the loop
// never spins, and a student who comes meanwhile is served.
TEST_F(DescriptorLimitTest, IdleConnectionsBeyondTheDescriptorsLeaveAStudentServed) {
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved_), 0);
    // The limit comes first: however soon the server takes the idle
    // connections, it runs out after 40 of them.
    rlimit low = saved_;
    low.rlim_cur = OpenDescriptors() + 40;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    idle_ = HoldIdleConnections(port, 65, saved_);
    ASSERT_GT(idle_, 0);
    ASSERT_TRUE(Eventually([&] { return log.Contains("接受连接失败："); }, testing::kDeadline))
        << "the server ran out of descriptors";
    // While out of descriptors the loop never spins on accept.
    const auto cpu = CpuTime();
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(CpuTime() - cpu, 250ms) << "the listener does not spin";

    peers::StudentPeer student;
    ASSERT_TRUE(Eventually([&] { return student.Connect("127.0.0.2", "127.0.0.1", port, 1s); },
                           testing::kDeadline));
    ASSERT_TRUE(student.Register());
    EXPECT_TRUE(student.WaitFor("T|PT_GetStudentInfo", testing::kDeadline));
    const int failures = CountLines(log, "接受连接失败：");
    EXPECT_GE(failures, 1);
    EXPECT_LT(failures, 20) << "now and then, not once per retry";
}

}  // namespace
}  // namespace crest::comm
