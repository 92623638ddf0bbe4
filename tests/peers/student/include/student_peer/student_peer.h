#pragma once
// One classroom client as a student program or a tablet would be: a TCP
// connection from a chosen local address (127.0.0.2, 127.0.0.3, ...), the
// registration text, and framed texts both ways.

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "common/frame/reassembler.h"

namespace crest::peers {

class StudentPeer {
  public:
    StudentPeer() = default;
    ~StudentPeer();
    StudentPeer(const StudentPeer&) = delete;
    StudentPeer& operator=(const StudentPeer&) = delete;

    // Binds to `local_address` (port chosen by the system) and connects.
    bool Connect(const std::string& local_address, const std::string& server_address, int port,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Sends the registration text for `address` (default: the local address).
    bool Register(std::optional<std::string> address = std::nullopt);
    // Sends a UTF-8 text as one frame in the wire code page.
    bool SendText(std::string_view text);
    // Sends bytes as they stand (split or glued frames, stray bytes).
    bool SendRaw(std::string_view bytes);

    // The next text received (UTF-8); nullopt on time-out or end of stream.
    std::optional<std::string> Receive(std::chrono::milliseconds timeout);
    // Receives until `text` arrives (earlier texts are dropped); false on
    // time-out or end of stream.
    bool WaitFor(std::string_view text, std::chrono::milliseconds timeout);
    // True once the server has closed the connection (reads until then).
    bool WaitClosed(std::chrono::milliseconds timeout);
    bool closed() const { return closed_; }

    // Ends the connection normally (FIN).
    void Close();
    // Ends it with a reset (RST), as a crashed client would.
    void Reset();

    const std::string& local_address() const { return local_address_; }
    int fd() const { return fd_; }

  private:
    struct Sink;
    bool ReadSome(std::chrono::milliseconds timeout);

    int fd_ = -1;
    bool closed_ = false;
    std::string local_address_;
    frame::Reassembler reassembler_;
    std::deque<std::string> texts_;
};

}  // namespace crest::peers
