/*
 * Converts between the 12-byte wire header and CastPacketHeader: marker in byte 0, last flag in
 * byte 3, little-endian frame and payload lengths at offsets 4 and 8. Parsing checks nothing, so
 * IsValidCastHeader has to pass before the payload length is relied on.
 */
#include "screencast/cast_packet_header.h"

namespace crest::cast {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    // Widening before the shift keeps a top byte of 0x80 or more out of a signed int's sign bit.
    // Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void WriteLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace

CastPacketHeader ParseCastHeader(std::span<const std::uint8_t, kCastHeaderSize> bytes) {
    CastPacketHeader header;
    header.last = bytes[3] == 1;
    header.frame_length = ReadLe32(bytes.data() + 4);
    header.payload_length = ReadLe32(bytes.data() + 8);
    return header;
}

bool IsValidCastHeader(std::span<const std::uint8_t, kCastHeaderSize> bytes) {
    return bytes[0] == kCastMarker && ReadLe32(bytes.data() + 8) <= kMaxCastPayload;
}

std::array<std::uint8_t, kCastHeaderSize> WriteCastHeader(const CastPacketHeader& header) {
    // Zero-filled, so bytes 1 and 2, which are not set below, go out as 0.
    std::array<std::uint8_t, kCastHeaderSize> bytes{};
    bytes[0] = kCastMarker;
    bytes[3] = header.last ? 1 : 0;
    WriteLe32(bytes.data() + 4, header.frame_length);
    WriteLe32(bytes.data() + 8, header.payload_length);
    return bytes;
}

}  // namespace crest::cast
