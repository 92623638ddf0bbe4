#pragma once
// An owned socket descriptor.

#include <string>

namespace crest::cast {

class Socket {
  public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket();
    Socket(Socket&& other) noexcept : fd_(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int Release();
    void Close();

    // Ends both directions, which wakes a thread blocked on the socket; the
    // descriptor stays open until Close, so it cannot be reused under that thread.
    void Shutdown() const;

    // Makes Close reset the connection: a peer blocked in a send learns at
    // once that the connection is gone (a plain close after everything was
    // read lets it wait for its next window probe, which can be minutes).
    void ResetOnClose() const;

  private:
    int fd_ = -1;
};

// Dotted IPv4 address of a connected socket's peer, empty when unknown.
std::string PeerAddress(int fd);

}  // namespace crest::cast
