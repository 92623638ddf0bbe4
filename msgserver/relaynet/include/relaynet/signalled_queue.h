#pragma once
// A first-in, first-out queue with its lock and its signal: producers append
// and wake the one consumer, which takes everything queued at each wake. The
// consumer may swap its emptied batch in for the queued one, so in a steady
// run neither side allocates (producers on many threads would otherwise
// allocate what the consumer frees, and every thread's heap would grow).

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace relaynet {

template <class T>
class SignalledQueue {
  public:
    void Push(T item) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        signal_.notify_one();
    }

    // Waits until something is queued or the consumer is asked to end; returns
    // what is queued (empty when asked to end with nothing queued).
    std::vector<T> WaitTakeAll() {
        std::vector<T> batch;
        WaitSwap(batch);
        return batch;
    }
    // The same into `batch`, which must be empty: the queue keeps its room.
    void WaitSwap(std::vector<T>& batch) {
        std::unique_lock lock(mutex_);
        signal_.wait(lock, [this] { return !items_.empty() || stop_; });
        items_.swap(batch);
    }

    std::vector<T> TakeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(items_, {});
    }

    // Asks the consumer to end: WaitTakeAll stops waiting.
    void RequestStop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        signal_.notify_all();
    }
    bool stop_requested() const {
        std::lock_guard lock(mutex_);
        return stop_;
    }
    // A new consumer begins.
    void ClearStop() {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }

    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

  private:
    mutable std::mutex mutex_;  // guards items_ and stop_
    std::condition_variable signal_;
    std::vector<T> items_;
    bool stop_ = false;
};

}  // namespace relaynet
