#pragma once
// A signal a worker waits on between steps, so that an end request cuts its
// pause short.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace relaynet {

class StopSignal {
  public:
    void Set() {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        cv_.notify_all();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        set_ = false;
    }
    // Waits up to `timeout`; true when the signal is set.
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [this] { return set_; });
    }

  private:
    std::mutex mutex_;  // guards set_
    std::condition_variable cv_;
    bool set_ = false;
};

}  // namespace relaynet
