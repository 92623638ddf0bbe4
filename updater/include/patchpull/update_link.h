#pragma once
// The TCP connection to the update server: connect, framed sends (one at a
// time, so frames from several threads never interleave), receives, and a
// shutdown that wakes a blocked receive.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace patchpull {

class UpdateLink {
  public:
    UpdateLink() = default;
    ~UpdateLink();
    UpdateLink(const UpdateLink&) = delete;
    UpdateLink& operator=(const UpdateLink&) = delete;

    // Connects to a dotted IPv4 address (nothing else is accepted) and port;
    // false when the text is no such address or the connection fails.
    bool Connect(const std::string& address, int port);
    bool connected() const { return fd_.load() >= 0; }

    // Sends `text` (UTF-8; converted to the ANSI code page) as one frame.
    // False when there is no connection, the text is empty or the send fails.
    bool SendText(std::string_view text);
    // Receives up to `size` bytes: the count, 0 when the server closed the
    // connection, -1 on an error or after Shutdown.
    long Receive(void* buffer, std::size_t size);

    // Ends the connection in both directions; a blocked Receive returns.
    void Shutdown();
    void Close();

  private:
    std::atomic<int> fd_{-1};
    std::mutex send_mutex_;  // one frame on the socket at a time
};

}  // namespace patchpull
