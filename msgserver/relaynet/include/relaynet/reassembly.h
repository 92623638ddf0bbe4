#pragma once
// Cuts each client's bytes back into frames, registers a client by its first
// text and turns connection ends into disconnect events. Runs on the one
// reassembly thread; each entry is handled under the table lock.

#include <cstdint>

#include "relaynet/client_table.h"
#include "relaynet/event_queue.h"
#include "relaynet/receive_entry.h"

namespace relaynet {

class Reassembly {
  public:
    Reassembly(ClientTable& table, EventQueue& events, std::uint32_t max_payload)
        : table_(table), events_(events), max_payload_(max_payload) {}

    void ReassembleFrames(ReceiveEntry& entry);

  private:
    void Cut(ClientSlot& slot);
    // Returns false when the frame's registration was refused.
    bool Deliver(ClientSlot& slot, NetEvent event);
    void Closed(ClientSlot& slot, bool normally);

    ClientTable& table_;
    EventQueue& events_;
    std::uint32_t max_payload_;
};

}  // namespace relaynet
