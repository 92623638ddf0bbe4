#pragma once
// What the connections hand the reassembly thread, in arrival order per
// connection: received bytes, and at last the end of the connection.

#include <cstdint>
#include <string>

#include "relaynet/receive_credit.h"
#include "relaynet/signalled_queue.h"

namespace relaynet {

struct ReceiveEntry {
    enum class Kind : std::uint8_t { kData, kClosedNormally, kClosedAbnormally };
    std::uint64_t id = 0;
    Kind kind = Kind::kData;
    std::string bytes;
    HeldBytes held;  // counted against the connection until the bytes are let go
};

using ReceiveQueue = SignalledQueue<ReceiveEntry>;

}  // namespace relaynet
