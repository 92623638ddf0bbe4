#pragma once
// Cuts each client's bytes back into frames, registers a client by its first
// text and turns connection ends into disconnect events. Runs on the worker
// that received the bytes, one entry of a connection after the other; each
// entry is handled under the table lock.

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
    // Cuts the whole frames at the front of `bytes` (the slot's pending
    // bytes, or a receive when none were pending); returns how many bytes
    // are done with: cut, or dropped with the rest of a bad stream.
    std::size_t Cut(ClientSlot& slot, std::span<const std::byte> bytes);
    // Returns false when the frame's registration was refused.
    bool Deliver(ClientSlot& slot, NetEvent event);
    void Closed(ClientSlot& slot, bool normally);

    ClientTable& table_;
    EventQueue& events_;
    std::uint32_t max_payload_;
};

}  // namespace relaynet
