#pragma once
// Cuts an H.264 frame into screen-cast packets, as a tablet sends it, and
// makes the damaged variants that tests feed the receiver.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace crest::sender {

// The wire bytes of one frame: packets of at most `max_payload` bytes, each
// with its 12-byte header; the last one carries the last flag.
std::vector<std::uint8_t> PacketizeFrame(std::span<const std::uint8_t> frame,
                                         std::size_t max_payload = 15000);

enum class Damage {
    kNone,
    kGarbage,      // random bytes (no header among them) before the frame
    kBadLength,    // a header announcing a 15,001-byte payload before the frame
    kShortLength,  // the frame's length field one byte short (frame dropped)
    kMarker,       // the marker byte of the frame's first header spoilt (frame lost)
};

// The frame's wire bytes with `damage` applied.
std::vector<std::uint8_t> DamagedFrame(std::span<const std::uint8_t> frame, Damage damage,
                                       std::uint32_t seed, std::size_t max_payload = 15000);

// Writes all of `bytes` to the connected socket `fd` (never raising SIGPIPE);
// false when the connection broke first.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace crest::sender
