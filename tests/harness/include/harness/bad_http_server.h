#pragma once
// A loopback HTTP server that answers badly, for the limits of HTTP clients:
// an answer without end, one that trickles a byte at a time, or one that
// announces a body of a terabyte. It serves one connection at a time on its
// own thread, whatever the request's path.
//
//   crest::harness::BadHttpServer server(BadHttpServer::Mode::kTrickle);
//   HttpPerform({.url = server.Url("/x")});  // ends at the overall time-out

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace crest::harness {

class BadHttpServer {
  public:
    enum class Mode {
        kEndless,   // 200, no length, 64 KiB pieces for as long as the client reads
        kTrickle,   // 200 with a length of 1000, one byte per interval
        kHugeSize,  // 200 announcing 10^12 bytes, then pieces as kEndless
    };

    explicit BadHttpServer(Mode mode,
                           std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    ~BadHttpServer();
    BadHttpServer(const BadHttpServer&) = delete;
    BadHttpServer& operator=(const BadHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    // Body bytes sent so far, over every connection.
    std::uint64_t sent() const { return sent_.load(); }
    int served() const { return served_.load(); }

  private:
    void Serve();
    void Answer(int client);

    Mode mode_;
    std::chrono::milliseconds interval_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace crest::harness
