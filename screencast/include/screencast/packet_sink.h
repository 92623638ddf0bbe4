#pragma once
// Where the packet assembler hands each whole wire packet.

#include <cstdint>
#include <span>

#include "screencast/cast_packet_header.h"

namespace crest::cast {

struct CastPacket {
    CastPacketHeader header;
    std::span<const std::uint8_t> payload;  // valid only during the call
};

class PacketSink {
  public:
    virtual ~PacketSink() = default;
    virtual void OnPacket(const CastPacket& packet) = 0;
};

}  // namespace crest::cast
