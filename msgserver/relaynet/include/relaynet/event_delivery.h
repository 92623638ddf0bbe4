#pragma once
// The delivery thread: takes the event queue in order, hands file frames to
// the save queue and sends everything else to the host.

#include <atomic>
#include <thread>

#include "relaynet/event_queue.h"
#include "relaynet/host_sink.h"

namespace relaynet {

class EventDelivery {
  public:
    EventDelivery(EventQueue& events, SaveQueue& save_queue, HostSink& sink)
        : events_(events), save_queue_(save_queue), sink_(sink) {}
    ~EventDelivery() { Stop(); }

    void Start();
    // Ends the thread after the entry at hand. While it waits, the calling
    // thread serves messages sent to it, so a delivery to a window of this
    // thread completes.
    void Stop();

  private:
    void Run();

    EventQueue& events_;
    SaveQueue& save_queue_;
    HostSink& sink_;
    std::thread thread_;
    std::atomic<bool> done_{false};
};

// The k of an entry's kind for the host: 0 for a text, kind - 10 for the
// events 11 to 15, -1 for kinds the host never sees.
int HostEventIndex(std::uint8_t kind);

}  // namespace relaynet
