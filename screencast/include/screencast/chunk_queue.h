#pragma once
// The bounded queue of raw reads between the receive and assembly threads.
// A full queue makes the receive thread wait, which slows the sender through
// TCP flow control instead of growing without bound.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace crest::cast {

// One read from the sender's connection, as it came; or, with `end` set and
// no bytes, the end of that connection (after its last read).
struct DataBlock {
    std::vector<std::uint8_t> bytes;
    std::uint64_t connection = 0;
    bool end = false;
};

class ChunkQueue {
  public:
    explicit ChunkQueue(std::size_t capacity);

    // Waits while the queue is full; false when the queue was closed.
    bool Push(DataBlock chunk);

    // Waits up to `timeout` for a chunk; empty on time-out or when closed.
    std::optional<DataBlock> Pop(std::chrono::milliseconds timeout);

    void Close();  // wakes every waiter; later pushes fail
    std::size_t size() const;

  private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // guarded by mutex_
    std::deque<DataBlock> chunks_;     // guarded by mutex_
    bool closed_ = false;              // guarded by mutex_
};

}  // namespace crest::cast
