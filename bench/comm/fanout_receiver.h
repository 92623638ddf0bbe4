#pragma once
// The client side of the broadcast benchmark: many connections from their own
// loopback addresses, one epoll thread that reads and reassembles them all
// and records each text's delivery time (the send time rides in the text).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "student_peer/student_peer.h"

namespace crest::bench {

std::int64_t NowNs();

class FanoutReceiver {
  public:
    // Takes connected (and registered) peers.
    explicit FanoutReceiver(std::vector<std::unique_ptr<peers::StudentPeer>> peers);
    ~FanoutReceiver();

    void Start(std::size_t expected_texts);
    // Waits until the expected texts have arrived; false on time-out.
    bool Wait(std::chrono::seconds limit);
    // Delivery times in nanoseconds of the texts that carried a send time.
    const std::vector<std::int64_t>& latencies() const { return latencies_; }
    std::int64_t last_arrival_ns() const { return last_arrival_ns_; }
    std::size_t texts_on(std::size_t peer) const { return per_peer_[peer]; }

  private:
    void Run();

    std::vector<std::unique_ptr<peers::StudentPeer>> peers_;
    std::vector<std::size_t> per_peer_;
    std::vector<std::int64_t> latencies_;
    std::int64_t last_arrival_ns_ = 0;
    std::size_t expected_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace crest::bench
