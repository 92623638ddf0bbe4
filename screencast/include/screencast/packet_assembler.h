#pragma once
// Cuts the screen-cast byte stream into packets at their 12-byte headers.
//
// Bytes may arrive in pieces of any size: a header or payload split over any
// number of reads, or many packets in one read. Where a header is expected and
// the bytes are not a valid header (no 'S' marker, or a payload length above
// the limit), the assembler skips ahead to the next valid header wherever it
// lies, inside this read or a later one. A payload is allocated only after its
// length has been checked.
//
// Each damaged stretch (from the first byte that is no valid header to the
// next valid header, or to the end of the stream) is logged once, with the
// number of bytes skipped, however many false markers lie inside it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "screencast/cast_packet_header.h"
#include "screencast/packet_sink.h"

namespace crest::cast {

struct AssemblerStats {
    std::uint64_t packets = 0;
    std::uint64_t skipped_bytes = 0;  // bytes dropped while seeking a header
    std::uint64_t bad_lengths = 0;    // headers refused for their payload length
    std::uint64_t damaged_stretches = 0;
};

class PacketAssembler {
  public:
    explicit PacketAssembler(PacketSink& sink);

    // Feeds the next bytes of the stream; emits every packet they complete.
    void Feed(std::span<const std::uint8_t> bytes);

    // Forgets a partial header or packet (a new connection starts afresh); a
    // damaged stretch still open is logged as ending with the stream.
    void Reset();

    const AssemblerStats& stats() const { return stats_; }

  private:
    std::size_t SeekHeader(std::span<const std::uint8_t> bytes);
    std::size_t ReadPayload(std::span<const std::uint8_t> bytes);
    void DropHeaderByte();
    // A damaged stretch begins (when none is open) or goes on.
    void Skip(std::size_t bytes);
    void EndStretch(const char* where);

    PacketSink& sink_;
    std::array<std::uint8_t, kCastHeaderSize> header_bytes_{};
    std::size_t header_count_ = 0;
    bool reading_payload_ = false;
    CastPacketHeader header_;
    std::vector<std::uint8_t> payload_;
    std::size_t payload_count_ = 0;
    bool in_stretch_ = false;
    std::uint64_t stretch_skipped_ = 0;
    // The payload length of the refused header that began the stretch; -1
    // when it began with a byte that is no marker.
    std::int64_t stretch_bad_length_ = -1;
    AssemblerStats stats_;
};

}  // namespace crest::cast
