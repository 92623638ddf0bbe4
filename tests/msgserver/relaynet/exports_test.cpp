// The exports of librelaynet.so with a real host window, settings from the
// registry store and loopback clients.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/temp_dir.h"
#include "platform/registry/registry.h"
#include "platform/win/win.h"
#include "relaynet/exports.h"
#include "relaynet/host_event.h"
#include "relaynet/net_event.h"
#include "relaynet/settings.h"
#include "test_support.h"

namespace relaynet {
namespace {

namespace reg = crest::registry;
namespace win = crest::win;
using testing::RecordingSink;
using testing::TestClient;
using testing::TextFrame;
using namespace std::chrono_literals;

// Drives the server through its exported functions, with settings read from the registry and real
// clients on loopback sockets. The fixture writes a range of three ports, and each test starts the
// server against a host window whose procedure turns every net event into an entry in a
// RecordingSink. Tests wait on that sink before checking, because deliveries run on another thread
// than the test. The exports take no server handle, so all tests share one process-wide server,
// and a start is refused until the previous one has been stopped.
constexpr win::MessageId kQuit = win::kWmUser + 1;

// Records a net event as the host sees it: the text at lParam, or wParam
// bytes of records; checks that the borrowed data holds the same bytes.
void Record(RecordingSink& sink, win::Message& m, std::atomic<int>& mismatches) {
    // The event kind is the message's offset from the base id. Kind 5 carries binary records that
    // may hold zero bytes, so its length comes from wParam; the other kinds are read up to their
    // terminating NUL.
    const int k = static_cast<int>(m.id - kWmNetEventMsg);
    const char* at = reinterpret_cast<const char*>(m.lparam);
    std::string bytes = k == 5 ? std::string(at, m.wparam) : std::string(at);
    const auto* borrowed = m.Data<HostEvent>();
    // Compares addresses, not contents: lParam must point into the borrowed event's own payload.
    // Failures are counted here and asserted by the test, since this may run on the window's
    // thread.
    if (borrowed == nullptr || borrowed->payload.c_str() != at) ++mismatches;
    sink.Deliver(k, m.wparam, std::move(bytes), borrowed ? borrowed->sender : std::string());
}

win::Lresult HostProc(RecordingSink& sink, std::atomic<int>& mismatches, win::Message& m) {
    // The six event kinds, 0 to 5, occupy consecutive message ids.
    if (m.id >= kWmNetEventMsg && m.id <= kWmNetEventMsg + 5) {
        Record(sink, m, mismatches);
        // Record has already copied the payload into its own string, so the recorded event doesn't
        // depend on the message's memory after this call.
        CR_ServerEndHandleMessage();
        return 0;
    }
    if (m.id == kQuit) {
        // The quit goes to the calling thread's queue, so it has to be requested from inside the
        // window procedure. HostWindow's destructor therefore posts kQuit and doesn't call this
        // itself.
        win::PostQuitMessage(0);
        return 0;
    }
    return win::DefWindowProc(m);
}

// A host window on a thread of its own that runs a message loop.
class HostWindow {
  public:
    HostWindow() {
        // The window must be created on the thread that pumps its messages, so the handle travels
        // back through this promise. The thread captures it by reference, which relies on the
        // constructor blocking in get() until the handle is set.
        std::promise<win::Hwnd> ready;
        thread_ = std::thread([this, &ready] {
            win::MessageWindow window(
                win::WindowSpec::Of("RelaynetHost", "RelaynetHost"),
                [this](win::Message& m) { return HostProc(sink, mismatches, m); });
            ready.set_value(window.hwnd());
            win::Message m;
            while (win::GetMessage(m)) win::DispatchMessage(m);
        });
        hwnd_ = ready.get_future().get();
    }
    ~HostWindow() {
        win::PostMessage(hwnd_, kQuit);
        // The join lets the loop finish while sink and mismatches, which the window procedure
        // uses, still exist: members are destroyed only after this body.
        thread_.join();
    }
    win::Hwnd hwnd() const { return hwnd_; }

    RecordingSink sink;
    std::atomic<int> mismatches{0};

  private:
    std::thread thread_;
    win::Hwnd hwnd_ = 0;
};

// A socket that holds a loopback port.
class PortHolder {
  public:
    explicit PortHolder(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A listener, so it holds the port even beside a closed connection's
        // TIME_WAIT and against the server's own SO_REUSEADDR.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // False when another socket already has the port; callers assert ok() before relying on
        // the port being taken.
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
              ::listen(fd_, 1) == 0;
    }
    ~PortHolder() { ::close(fd_); }
    bool ok() const { return ok_; }

  private:
    int fd_ = -1;
    bool ok_ = false;
};

class RelaynetExports : public ::testing::Test {
  protected:
    void SetUp() override {
        first_port_ = crest::harness::FreeLoopbackPortRange(3);
        ASSERT_NE(first_port_, 0);
        reg::Key key;
        ASSERT_TRUE(reg::Ok(
            reg::CreateKey(reg::Root::kLocalMachine, kSettingsKey, reg::Access::kAll, &key)));
        // The range is inclusive: a first port of 40000 gives 40000, 40001 and 40002.
        key.SetDword("PortFirst", static_cast<std::uint32_t>(first_port_));
        key.SetDword("PortLast", static_cast<std::uint32_t>(first_port_ + 2));
        key.SetString("BindAddress", "127.0.0.1");
        key.SetDword("ListenBacklog", 256);
        key.SetDword("PollIntervalMs", 20);
    }
    // Runs after the test body's locals are gone, and also when an assertion ended the test early.
    // Stopping a server that is already stopped returns 0.
    void TearDown() override { CR_StopMessage(); }

    int Start(win::Hwnd hwnd) {
        port_ = 0;
        return CR_StartMessage("127.0.0.1", 0, hwnd, &port_);
    }

    int first_port_ = 0;
    int port_ = 0;
};

TEST_F(RelaynetExports, TheServerTakesTheFirstFreePortOfTheRange) {
    PortHolder first(first_port_);
    PortHolder second(first_port_ + 1);
    ASSERT_TRUE(first.ok() && second.ok());
    HostWindow host;
    ASSERT_EQ(Start(host.hwnd()), 0);
    EXPECT_EQ(port_, first_port_ + 2);
    int again = 0;
    // A second start while running is refused and leaves the caller's port variable untouched.
    EXPECT_EQ(CR_StartMessage("127.0.0.1", 0, host.hwnd(), &again), -1);
    EXPECT_EQ(again, 0);
    TestClient client(port_);
    EXPECT_TRUE(client.connected());
    EXPECT_EQ(CR_StopMessage(), 0);
    EXPECT_EQ(CR_StopMessage(), 0);
    // With every port of the range taken the start fails and nothing runs.
    PortHolder third(first_port_ + 2);
    // This bind can succeed only because the stop released the port the server had been using.
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(Start(host.hwnd()), -1);
    EXPECT_EQ(CR_SendMessage("x", "", -2), -1);
}

TEST_F(RelaynetExports, EventsReachTheHostWindowAsSentMessages) {
    HostWindow host;
    ASSERT_EQ(Start(host.hwnd()), 0);
    {
        TestClient client(port_);
        ASSERT_TRUE(client.Register("127.0.0.1"));
        ASSERT_TRUE(client.Write(TextFrame("abc")));
        // Waiting for the text to arrive before sending the reply keeps the two directions in a
        // known order.
        ASSERT_TRUE(host.sink.WaitFor(0, 1));
        EXPECT_EQ(CR_SendMessage("abc", "127.0.0.1", -3), 0);
        const auto frame = client.ReadFrame();
        ASSERT_TRUE(frame);
        // 28 bytes ahead of the text, then "abc" and its NUL: 28 + 4 = 32.
        EXPECT_EQ(frame->size(), 32u);
    }
    // Leaving the block above destroyed the client, and its disconnect is the kind 3 event awaited
    // here.
    ASSERT_TRUE(host.sink.WaitFor(3, 1));
    const auto events = host.sink.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].k, 2);
    EXPECT_EQ(events[0].payload, "127.0.0.1");
    EXPECT_EQ(events[0].wparam, 10u);
    EXPECT_EQ(events[1].k, 0);
    EXPECT_EQ(events[1].payload, "abc");
    EXPECT_EQ(events[1].wparam, 4u);
    EXPECT_EQ(events[2].k, 3);
    EXPECT_EQ(events[2].payload, "127.0.0.1");
    for (const auto& event : events) EXPECT_EQ(event.sender, "127.0.0.1") << event.k;
    EXPECT_EQ(host.mismatches.load(), 0);
}

TEST_F(RelaynetExports, AStopOnTheHostWindowsThreadServesTheDeliveriesInProgress) {
    std::atomic<int> mismatches{0};
    RecordingSink sink;
    // This window belongs to the test's own thread, so a message sent from the delivery thread is
    // handled only while this thread serves sent messages. A stop that merely waited for the
    // delivery thread would deadlock.
    win::MessageWindow window(win::WindowSpec::Of("RelaynetHost", "SameThreadHost"),
                              [&](win::Message& m) { return HostProc(sink, mismatches, m); });
    ASSERT_EQ(Start(window.hwnd()), 0);
    TestClient client(port_);
    ASSERT_TRUE(client.Register("127.0.0.1,pc"));
    std::string burst;
    for (int i = 0; i < 200; ++i) burst += TextFrame("t" + std::to_string(i));
    ASSERT_TRUE(client.Write(burst));
    // Deliveries are served until the burst's first text is in: the delivery
    // thread is then amid the burst, waiting on this thread.
    ASSERT_TRUE(win::WaitServingSentMessages([&] { return !sink.events(0).empty(); }, 60s));
    EXPECT_EQ(CR_StopMessage(), 0);  // returns: the waiting sends were served
    EXPECT_FALSE(sink.events().empty());
    const std::size_t seen = sink.events().size();
    // Drains whatever is still queued for the window, so a late delivery would show up in the
    // count below.
    win::ProcessPendingMessages();
    EXPECT_EQ(sink.events().size(), seen);  // nothing arrives after the stop
}

TEST_F(RelaynetExports, TheClientListIsAppendedToTheCurrentFolder) {
    crest::harness::TempDir dir("relaynet-list");
    const auto previous = std::filesystem::current_path();
    // The export writes clientlist.txt to the process's current folder, so the test moves into a
    // temporary one and moves back before checking the contents.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(CR_ServerGetClient(), 0);  // not running: only creates the file
    const std::string before = crest::harness::ReadFile(dir.File("clientlist.txt"));
    HostWindow host;
    ASSERT_EQ(Start(host.hwnd()), 0);
    EXPECT_EQ(CR_ServerGetClient(), 0);
    TestClient client(port_);
    ASSERT_TRUE(client.Register("127.0.0.1,pc-1"));
    ASSERT_TRUE(host.sink.WaitFor(2, 1));
    EXPECT_EQ(CR_ServerGetClient(), 0);
    const std::string list = crest::harness::ReadFile(dir.File("clientlist.txt"));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(before.empty());
    std::vector<std::string> lines;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 200u);
    // getline removes only the line feed, so the carriage return of each CRLF ending remains.
    EXPECT_EQ(lines[0], "0::::0::0.0.0.0\r");
    EXPECT_EQ(lines[99], "99::::0::0.0.0.0\r");
    // The client took slot 0 of the second listing. Only the start and the address at the end are
    // compared; the field between them is left open.
    EXPECT_EQ(lines[100].rfind("0::127.0.0.1,pc-1::", 0), 0u) << lines[100];
    EXPECT_NE(lines[100].find("::127.0.0.1\r"), std::string::npos) << lines[100];
    EXPECT_EQ(lines[101], "1::::0::0.0.0.0\r");
}

// No server is started in this test, so these are the answers of an idle library: the begin calls
// fail, while ending a mode that isn't running succeeds.
TEST_F(RelaynetExports, TheSmallExportsAnswerAsDocumented) {
    EXPECT_EQ(CR_ServerSendFile("a", "b", 1, "c"), -1);
    EXPECT_EQ(CR_ServerEndHandleMessage(), 0);
    EXPECT_EQ(CR_SetRecDir("/tmp/rec"), 0);
    EXPECT_NE(CR_GetLocalIp(), nullptr);
    EXPECT_EQ(CR_SendMessage("x", "", -2), -1);
    EXPECT_EQ(CR_GetIPState("x"), -1);
    EXPECT_EQ(CR_Group("x", 1), -1);
    EXPECT_EQ(CR_ClearGroup(-1), -1);
    EXPECT_EQ(CR_BeginSave("x"), -1);
    EXPECT_EQ(CR_BeginTestNet(1), -1);
    EXPECT_EQ(CR_EndSave(), 0);
    EXPECT_EQ(CR_EndTestNet(), 0);
}

}  // namespace
}  // namespace relaynet
