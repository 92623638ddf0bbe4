#pragma once
// Pieces shared by the message server's tests: a blocking loopback client
// that speaks the framing, a host sink that records events, and settings on
// free loopback ports with short waits.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "relaynet/host_sink.h"
#include "relaynet/settings.h"

namespace relaynet::testing {

using namespace std::chrono_literals;

// A frame as a client would write it, with any kind and flow value.
std::string Frame(std::string_view payload, std::uint8_t kind = 0, std::int32_t flow = 0);
// A text frame: the text and its NUL.
std::string TextFrame(std::string_view text);
std::string RegistrationFrame(std::string_view name, char separator = ',');

// Settings on a range of free loopback ports with waits short enough for tests.
Settings TestSettings(int port_count = 1);

class TestClient {
  public:
    // Connects to 127.0.0.1:port, from `source` when given (another loopback
    // address stands for another machine). A `receive_buffer` (bytes) is set
    // before connecting, so the window offered to the server starts that small.
    explicit TestClient(int port, const std::string& source = "127.0.0.1", int receive_buffer = 0);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool Write(std::string_view bytes);
    bool Register(std::string_view name) { return Write(RegistrationFrame(name)); }
    // The next whole frame the server sent, or nullopt on time-out or end.
    std::optional<std::string> ReadFrame(std::chrono::milliseconds timeout = 5s);
    // The payload text of the next frame whose text is not a poll.
    std::optional<std::string> ReadText(std::chrono::milliseconds timeout = 5s);
    // True when the server closed the connection within the time-out.
    bool WaitClosed(std::chrono::milliseconds timeout = 5s);
    void Close();
    // Ends the connection with a reset instead of an orderly close.
    void Reset();
    // Says it will send no more (FIN) and keeps the connection.
    void HalfClose();
    // Shuts both ways: a read waiting on another thread ends.
    void ShutDown();
    // The kernel's receive buffer of this end.
    void SetReceiveBuffer(int bytes);
    // The kernel's send buffer of the server's end of this connection, when
    // the server runs in this process; false when that end was not found.
    bool SetServerSendBuffer(int bytes);

  private:
    bool Fill(std::size_t count, std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
    bool ended_ = false;
};

struct SeenEvent {
    int k = 0;
    std::uintptr_t wparam = 0;
    std::string payload;  // texts and names up to their NUL; the records of k = 5
    std::string raw;      // the bytes as delivered
    std::string sender;   // the registered name it came with
};

class RecordingSink final : public HostSink {
  public:
    void Deliver(int k, std::uintptr_t wparam, std::string payload, std::string sender) override;
    std::vector<SeenEvent> events() const;
    std::vector<SeenEvent> events(int k) const;
    // Waits until `count` events of kind k have arrived.
    bool WaitFor(int k, std::size_t count, std::chrono::milliseconds timeout = 5s) const;
    bool WaitUntil(const std::function<bool(const std::vector<SeenEvent>&)>& pred,
                   std::chrono::milliseconds timeout = 5s) const;

  private:
    mutable std::mutex mutex_;  // guards events_
    std::vector<SeenEvent> events_;
};

// A host sink that forwards to a recorder the caller keeps.
class ForwardingSink final : public HostSink {
  public:
    explicit ForwardingSink(RecordingSink& target) : target_(target) {}
    void Deliver(int k, std::uintptr_t wparam, std::string payload, std::string sender) override {
        target_.Deliver(k, wparam, std::move(payload), std::move(sender));
    }

  private:
    RecordingSink& target_;
};

}  // namespace relaynet::testing
