// The premium recorder's one-byte commands, received by a TCP listener in
// the test that plays the recorder and keeps every byte.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "comm/premium_recording.h"
#include "harness/free_port.h"
#include "harness/wait_until.h"

namespace crest::comm {
namespace {

using namespace std::chrono_literals;

// An upper limit for WaitForBytes, which returns as soon as the bytes are there.
constexpr auto kDeadline = std::chrono::seconds(60);

// Listens on 127.0.0.1 (at `port`, or one the kernel picks) and keeps the
// bytes of every connection, in the order they arrive.
class RecorderListener {
  public:
    // Port 0 lets the kernel choose, and getsockname then reads the choice back before the thread
    // starts. If bind or listen fails, the test is marked as failed, port() stays 0 and no thread
    // runs.
    explicit RecorderListener(int port = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 8) != 0) {
            ADD_FAILURE() << "cannot listen on " << port;
            return;
        }
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Joins before closing, so Serve never polls a closed descriptor. After a failed constructor
    // there is no thread to join.
    ~RecorderListener() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string Bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    // Waits for at least `count` bytes, so a test that allows no more than that compares Bytes()
    // exactly afterwards.
    bool WaitForBytes(std::size_t count) {
        return harness::WaitUntil([&] { return Bytes().size() >= count; }, kDeadline);
    }

  private:
    // Serves one connection to its end before accepting the next, so the bytes of two connections
    // never mix.
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit brings the loop back to stop_ even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            char buffer[64];
            ssize_t n;
            // Reads until the client closes its side. stop_ is not looked at here, so the
            // destructor waits for an open connection to end; the tests destroy the recorder
            // before the listener.
            while ((n = ::recv(client, buffer, sizeof buffer, 0)) > 0) {
                std::lock_guard lock(mutex_);
                bytes_.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(client);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    // Set by the destructor's thread and read by Serve without the mutex, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;  // guards bytes_
    std::string bytes_;
};

// Short retry pauses let a listener that opens late be reached soon.
PremiumOptions Fast(int default_port = 6000) {
    PremiumOptions options;
    options.default_port = default_port;
    options.connect_retry = 20ms;
    options.send_retry = 20ms;
    return options;
}

// The first three entries are fillers; only the fourth names the recorder.
std::vector<std::string> Servers(const std::string& fourth) {
    return {"10.0.0.1", "10.0.0.2", "10.0.0.3", fourth};
}

TEST(PremiumRecordingTest, TheFourthEntryNamesTheRecorderWithItsPortOrTheDefault) {
    // Exactly one ':' separates an address from a port. "fe80::1:2" has three, so it is taken
    // whole with the default port 6000. With one ':', an empty port, 70000 (above 65535), "7x" and
    // an empty address are each refused, as is an empty entry.
    struct Case {
        const char* entry;
        std::optional<std::pair<std::string, int>> server;
    } cases[] = {
        {"10.0.0.8:7000", std::pair<std::string, int>{"10.0.0.8", 7000}},
        {"10.0.0.8", std::pair<std::string, int>{"10.0.0.8", 6000}},
        {"fe80::1:2", std::pair<std::string, int>{"fe80::1:2", 6000}},  // not one ':'
        {"10.0.0.8:", std::nullopt},
        {"10.0.0.8:70000", std::nullopt},
        {"10.0.0.8:7x", std::nullopt},
        {":7000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto server = ReadPremiumServer(c.entry, 6000);
        // Asserted first, so that c.server is known to hold a value whenever server does.
        ASSERT_EQ(server.has_value(), c.server.has_value()) << c.entry;
        if (server) {
            EXPECT_EQ(server->address, c.server->first) << c.entry;
            EXPECT_EQ(server->port, c.server->second) << c.entry;
        }
    }
}

TEST(PremiumRecordingTest, StartAndStopSendOneByteToThePortOfTheEntryOrTheDefault) {
    // Two listeners tell the cases apart: one is reached only through the port in the entry, the
    // other only through the default port.
    RecorderListener with_port;
    RecorderListener by_default;
    {
        // The inner block ends the recorder before the bytes are compared, so that nothing can
        // still be sent after the comparison.
        PremiumRecorder recorder(Fast(by_default.port()));
        recorder.Send(true, Servers("127.0.0.1:" + std::to_string(with_port.port())));
        // The start must arrive before the stop is given, because a later command supersedes one
        // that is still trying to connect.
        ASSERT_TRUE(with_port.WaitForBytes(1));
        recorder.Send(false, Servers("127.0.0.1"));
        ASSERT_TRUE(by_default.WaitForBytes(1));
        // Three entries: nothing goes anywhere.
        recorder.Send(true, {"127.0.0.1", "127.0.0.1", "127.0.0.1"});
    }
    EXPECT_EQ(with_port.Bytes(), std::string("\x01", 1));
    // The length is given because a string built from "\x00" alone would end at the zero and be
    // empty.
    EXPECT_EQ(by_default.Bytes(), std::string("\x00", 1));
}

TEST(PremiumRecordingTest, AStopSupersedesAStartThatIsStillTryingToConnect) {
    const int port = harness::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    auto recorder = std::make_unique<PremiumRecorder>(Fast());
    const auto servers = Servers("127.0.0.1:" + std::to_string(port));
    recorder->Send(true, servers);  // nothing listens yet: it keeps trying
    recorder->Send(false, servers);
    // Opens only after both commands were given, so a start that had not been superseded would
    // find it as well and add its byte 1.
    RecorderListener listener(port);
    ASSERT_TRUE(listener.WaitForBytes(1));
    // The recorder joins its threads as it goes: no late start can follow.
    recorder.reset();
    const std::string bytes = listener.Bytes();
    // Exactly one zero byte: the stop arrived and the start was never sent.
    EXPECT_EQ(bytes, std::string("\x00", 1));
}

TEST(PremiumRecordingTest, ARecorderThatGoesEndsItsRetries) {
    const int port = harness::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    PremiumOptions options = Fast();
    // With an hour between attempts, the recorder can end quickly only if its end interrupts the
    // pause.
    options.connect_retry = std::chrono::hours(1);
    auto recorder = std::make_unique<PremiumRecorder>(options);
    recorder->Send(true, Servers("127.0.0.1:" + std::to_string(port)));
    // Nothing listens: the command waits out its pause, which the recorder's
    // end cuts short.
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    recorder.reset();
    // A minute is far below the hour's pause, yet leaves a slow machine plenty of time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1))
        << "the recorder waited out its hour's pause";
}

}  // namespace
}  // namespace crest::comm
