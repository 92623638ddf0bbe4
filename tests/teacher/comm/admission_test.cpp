// Connections that never register cannot lock students out: at the
// connection cap, and at a low limit of open files, the oldest of them make
// room for newcomers long before their registration time runs out. With
// every connection registered the listener rests instead of spinning.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "idle_connection.h"
#include "server_fixture.h"

namespace crest::comm {
namespace {

using testing::Eventually;
using testing::IdleConnection;
using namespace std::chrono_literals;

// True once the server has closed the idle connection (it reads the end).
bool ClosedByServer(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// A student that registers and is answered, then answers a heartbeat.
bool Served(peers::StudentPeer& student, const std::string& address, int port,
            std::chrono::milliseconds limit) {
    return student.Connect(address, "127.0.0.1", port, limit) && student.Register() &&
           student.WaitFor("T|PT_GetStudentInfo", limit) &&
           student.SendText(address + "S|HeartBeat") &&
           student.WaitFor("T|PT_HEARTBEAT|HeartBeat", limit);
}

// The registration time-out is far beyond the test: only the room made for
// newcomers can let the student in.
class FullTableTest : public testing::ServerFixture {
  protected:
    void Adjust(HubSettings& settings) override {
        settings.server.backlog = 512;
        settings.server.register_timeout = 1h;
    }
    void TearDown() override {
        for (int fd : idle_) ::close(fd);
        ServerFixture::TearDown();
    }
    std::vector<int> idle_;
};

TEST_F(FullTableTest, AStudentIsServedWhileTheCapIsHeldByIdleConnections) {
    const std::size_t cap = ServerOptions{}.max_clients;
    for (std::size_t i = 0; i < cap; ++i)
        idle_.push_back(IdleConnection(port, static_cast<int>(i)));
    ASSERT_TRUE(Eventually([&] { return hub->Server().ClientCount() == cap; }));

    peers::StudentPeer student;
    ASSERT_TRUE(Served(student, "127.0.0.2", port, testing::kDeadline));
    EXPECT_EQ(hub->Server().ClientCount(), cap);
    EXPECT_EQ(hub->Server().RegisteredAddresses(), std::vector<std::string>{"127.0.0.2"});
    int closed = 0;
    for (int fd : idle_) closed += ClosedByServer(fd);
    EXPECT_EQ(closed, 1) << "one idle connection made room, the others stay";
    EXPECT_TRUE(log.Contains("腾出连接，关闭未注册的连接(EnetDisconnect)：127.0.1."));
}

// A classroom server in a process of its own, whose limit of open files is
// `descriptors`; it runs until the object goes.
class ServerProcess {
  public:
    explicit ServerProcess(rlim_t descriptors) {
        int pipe_ends[2];
        if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipe_ends[0]);
            Serve(descriptors, pipe_ends[1]);
        }
        ::close(pipe_ends[1]);
        if (pid_ < 0 || ::read(pipe_ends[0], &port_, sizeof(port_)) != sizeof(port_)) port_ = 0;
        ::close(pipe_ends[0]);
    }
    ~ServerProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }

    // User and system time the process has used.
    std::chrono::milliseconds CpuTime() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), {});
        // Fields 14 and 15, counted after the command name's closing parenthesis.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string skip;
        for (int i = 3; i < 14; ++i) fields >> skip;
        long user = 0, system = 0;
        fields >> user >> system;
        return std::chrono::milliseconds((user + system) * 1000 / ::sysconf(_SC_CLK_TCK));
    }

  private:
    [[noreturn]] static void Serve(rlim_t descriptors, int report) {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = descriptors;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        StandInOwner owner;
        CommLog log(nullptr);
        HubSettings settings;
        settings.local_address = "127.0.0.1";
        settings.server.listen_address = "127.0.0.1";
        settings.server.backlog = 128;
        settings.server.register_timeout = 1h;
        settings.server.accept_error_pause = 200ms;
        owner.state.m_nTcpPort = 0;
        CCommunicate hub(owner, log, settings);
        testing::CallLog calls;
        hub.SetStudentHandlers(std::make_unique<testing::RecordingStudents>(calls));
        int port = 0;
        if (hub.CreateTcpThread()) port = hub.Server().WaitUntilListening(60s).value_or(0);
        if (::write(report, &port, sizeof(port)) != sizeof(port) || port == 0) ::_exit(1);
        for (;;) ::pause();
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

constexpr rlim_t kLowLimit = 64;

TEST(LowDescriptorLimit, IdleConnectionsBeyondTheDescriptorsMakeRoomForAStudent) {
    ServerProcess server(kLowLimit);
    ASSERT_GT(server.port(), 0);
    std::vector<int> idle;
    for (int i = 0; i < static_cast<int>(kLowLimit) + 10; ++i)
        idle.push_back(IdleConnection(server.port(), i));
    // The server runs out of descriptors and makes room for the ones that
    // wait, the oldest first.
    ASSERT_TRUE(Eventually([&] { return ClosedByServer(idle.front()); }));

    peers::StudentPeer student;
    EXPECT_TRUE(Served(student, "127.0.0.2", server.port(), testing::kDeadline));
    for (int fd : idle) ::close(fd);
}

TEST(LowDescriptorLimit, WithEveryConnectionRegisteredTheListenerRestsUntilOneGoes) {
    ServerProcess server(kLowLimit);
    ASSERT_GT(server.port(), 0);
    // Students until the next one is not let in: the server is out of
    // descriptors and has nobody to turn out.
    std::vector<std::unique_ptr<peers::StudentPeer>> students;
    std::unique_ptr<peers::StudentPeer> waiting;
    for (int i = 0; i < static_cast<int>(kLowLimit) && !waiting; ++i) {
        auto student = std::make_unique<peers::StudentPeer>();
        const std::string address = "127.0.2." + std::to_string(i + 1);
        if (Served(*student, address, server.port(), 3s)) {
            students.push_back(std::move(student));
        } else {
            waiting = std::move(student);
        }
    }
    ASSERT_TRUE(waiting) << "the server never ran out of descriptors";
    ASSERT_FALSE(students.empty());
    const auto cpu = server.CpuTime();
    std::this_thread::sleep_for(1s);
    EXPECT_LT(server.CpuTime() - cpu, 500ms) << "the listener rests";
    EXPECT_EQ(waiting->Receive(10ms), std::nullopt);

    // One leaves: the one waiting is let in and served.
    students.front()->Close();
    ASSERT_TRUE(waiting->WaitFor("T|PT_GetStudentInfo", testing::kDeadline));
    ASSERT_TRUE(waiting->SendText(waiting->local_address() + "S|HeartBeat"));
    EXPECT_TRUE(waiting->WaitFor("T|PT_HEARTBEAT|HeartBeat", testing::kDeadline));
}

}  // namespace
}  // namespace crest::comm
