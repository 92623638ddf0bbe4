#pragma once
// What a connection hands the reassembly, in arrival order: received
// bytes, and at last the end of the connection.

#include <cstddef>
#include <cstdint>
#include <span>

#include "relaynet/receive_credit.h"

namespace relaynet {

struct ReceiveEntry {
    enum class Kind : std::uint8_t { kData, kClosedNormally, kClosedAbnormally };
    std::uint64_t id = 0;
    Kind kind = Kind::kData;
    std::span<const std::byte> bytes;  // valid while the entry is handled
    HeldBytes held;                    // counted against the connection until the bytes are let go
};

}  // namespace relaynet
