#pragma once
// A first-in, first-out queue with its lock and its signal: producers append
// and wake the one consumer, which takes everything queued at each wake.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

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
    std::deque<T> WaitTakeAll() {
        std::unique_lock lock(mutex_);
        signal_.wait(lock, [this] { return !items_.empty() || stop_; });
        return std::exchange(items_, {});
    }

    std::deque<T> TakeAll() {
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
    std::deque<T> items_;
    bool stop_ = false;
};

}  // namespace relaynet
