#pragma once
// A loopback server that accepts connections and never says a word: an FTP
// server that has stalled.

#include <atomic>
#include <thread>

namespace patchpull_test {

class StallServer {
  public:
    StallServer();  // listens on a free loopback port
    ~StallServer();
    int port() const { return port_; }
    int accepted() const { return accepted_.load(); }

  private:
    void Serve();

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

}  // namespace patchpull_test
