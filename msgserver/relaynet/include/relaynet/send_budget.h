#pragma once
// The bytes queued for sending to all clients together, against the
// overall send cap: a frame a client's connection takes is counted until its
// write has ended, or until the connection drops it. A client with a backlog
// may hold no more than its share of the cap (the cap over the clients
// there), so clients that stall cannot take it all from those that keep up.
// When a large amount has gone again, and when the last client goes, the
// owner's trim runs, so the resident size falls back after clients leave.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>

namespace relaynet {

class SendBudget {
  public:
    // `trim` gives freed memory back (see the class comment); one at a time.
    SendBudget(std::size_t cap, std::function<void()> trim) : cap_(cap), trim_(std::move(trim)) {}

    // Counts `bytes` when they fit under the cap; false (nothing counted)
    // when they do not.
    bool TryTake(std::size_t bytes);
    void Give(std::size_t bytes);
    std::size_t used() const { return used_.load(); }
    // The clients there (connections made and not yet gone). When the last
    // one goes the trim runs too: what its connection read and held is given
    // back then, where no send would.
    void AddClient() { ++clients_; }
    void RemoveClient();
    // The cap over the clients there.
    std::size_t share() const;
    std::size_t cap() const { return cap_; }
    // The most that was ever counted at once.
    std::size_t peak() const { return peak_.load(); }

  private:
    // Once this much has been given back since the last trim, and what is
    // still counted is a small part of it, the heap is trimmed.
    static constexpr std::size_t kTrimAfter = 8u << 20;

    void Trim();

    const std::size_t cap_;
    const std::function<void()> trim_;
    std::atomic<std::size_t> used_{0};
    std::atomic<std::size_t> peak_{0};
    std::atomic<std::size_t> given_since_trim_{0};
    std::atomic<std::size_t> clients_{0};
    std::mutex trim_mutex_;  // one trim at a time
};

}  // namespace relaynet
