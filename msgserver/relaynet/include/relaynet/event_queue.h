#pragma once
// The event queue (frames and events on their way to the host) and the save
// queue (file frames waiting for save mode or the network test).

#include <atomic>
#include <cstddef>
#include <vector>

#include "relaynet/net_event.h"
#include "relaynet/signalled_queue.h"

namespace relaynet {

using EventQueue = SignalledQueue<NetEvent>;

// File frames are held only up to a number of payload bytes, so a client
// that uploads outside save mode cannot fill the memory.
class SaveQueue {
  public:
    explicit SaveQueue(std::size_t max_bytes) : max_bytes_(max_bytes) {}

    // False (and the frame dropped) when the queue is full.
    bool Push(NetEvent event);
    std::vector<NetEvent> WaitTakeAll();
    std::vector<NetEvent> TakeAll();
    void RequestStop() { queue_.RequestStop(); }
    void ClearStop() { queue_.ClearStop(); }
    bool stop_requested() const { return queue_.stop_requested(); }
    std::size_t size() const { return queue_.size(); }

  private:
    void Forget(const std::vector<NetEvent>& taken);

    SignalledQueue<NetEvent> queue_;
    std::atomic<std::size_t> bytes_{0};
    std::size_t max_bytes_;
};

}  // namespace relaynet
