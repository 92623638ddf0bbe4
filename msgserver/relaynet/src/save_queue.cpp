/*
 * Wraps an event queue with a limit on the payload bytes waiting in it; taking events frees their
 * bytes.
 */
#include "relaynet/event_queue.h"

namespace relaynet {

bool SaveQueue::Push(NetEvent event) {
    const std::size_t size = event.payload.size();
    if (bytes_.load() + size > max_bytes_) return false;
    // Added before the event is queued, so a thread that takes it at once cannot subtract bytes
    // not yet counted.
    bytes_ += size;
    queue_.Push(std::move(event));
    return true;
}

std::vector<NetEvent> SaveQueue::WaitTakeAll() {
    auto taken = queue_.WaitTakeAll();
    Forget(taken);
    return taken;
}

std::vector<NetEvent> SaveQueue::TakeAll() {
    auto taken = queue_.TakeAll();
    Forget(taken);
    return taken;
}

void SaveQueue::Forget(const std::vector<NetEvent>& taken) {
    std::size_t size = 0;
    for (const auto& event : taken) size += event.payload.size();
    bytes_ -= size;
}

}  // namespace relaynet
