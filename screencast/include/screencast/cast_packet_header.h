#pragma once
// The 12-byte header in front of every packet of the screen-cast stream.
//
//   0        1        3        4                 8                 12
//   +--------+--------+--------+-----------------+-----------------+--------
//   |  'S'   | (any)  |  last  |  frame length   | payload length  | payload
//   +--------+--------+--------+-----------------+-----------------+--------
//                               u32 little-endian  u32 little-endian
//
// "last" is 1 on the last packet of a frame. The frame length is the sum of
// the payload lengths of all packets of the frame. A payload is at most
// kMaxCastPayload bytes of the H.264 Annex B stream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace crest::cast {

inline constexpr std::size_t kCastHeaderSize = 12;
inline constexpr std::uint8_t kCastMarker = 0x53;  // 'S'
inline constexpr std::uint32_t kMaxCastPayload = 15000;

struct CastPacketHeader {
    bool last = true;
    std::uint32_t frame_length = 0;
    std::uint32_t payload_length = 0;
};

// Reads a header; the caller has checked the marker.
CastPacketHeader ParseCastHeader(std::span<const std::uint8_t, kCastHeaderSize> bytes);

// A header is valid when it starts with the marker and its payload length is
// within kMaxCastPayload.
bool IsValidCastHeader(std::span<const std::uint8_t, kCastHeaderSize> bytes);

// Writes a header as a sender would (bytes 1-2 zero, last flag 1 or 0).
std::array<std::uint8_t, kCastHeaderSize> WriteCastHeader(const CastPacketHeader& header);

}  // namespace crest::cast
