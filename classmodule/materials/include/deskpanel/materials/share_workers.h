#pragma once
// The share workers of one sharing window: each share copies and posts on a
// thread of its own, which reports to the window by a post; the window then
// ends that thread here. Whatever still runs is waited for when the window
// goes. UI thread only.

#include <functional>
#include <map>
#include <thread>

namespace deskpanel {

class ShareWorkers {
  public:
    ShareWorkers() = default;
    ~ShareWorkers() { JoinAll(); }
    ShareWorkers(const ShareWorkers&) = delete;
    ShareWorkers& operator=(const ShareWorkers&) = delete;

    // Runs `job` with its serial on a new thread; returns the serial.
    int Start(std::function<void(int serial)> job);
    // The worker of `serial` has reported: waits for its end.
    void Finish(int serial);
    void JoinAll();
    int Running() const { return static_cast<int>(threads_.size()); }

  private:
    std::map<int, std::thread> threads_;
    int next_ = 1;
};

}  // namespace deskpanel
