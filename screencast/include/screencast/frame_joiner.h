#pragma once
// Joins the payloads of a frame's packets into one frame.
//
// A packet whose last flag is 1 ends a frame. A frame of one packet is taken
// as it is; a frame of several packets is kept only when the sum of its
// payloads equals the frame length of its last header. A frame that would
// grow beyond the size limit is dropped whole before it is copied (its
// remaining packets up to the next last packet are skipped).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screencast/encoded_frame.h"
#include "screencast/packet_sink.h"

namespace crest::cast {

inline constexpr std::size_t kDefaultMaxFrameBytes = 104857600;  // 100 MiB

struct JoinerStats {
    std::uint64_t frames = 0;
    std::uint64_t length_mismatches = 0;
    std::uint64_t oversized = 0;
};

class FrameJoiner : public PacketSink {
  public:
    FrameJoiner(EncodedFrameSink& sink, std::size_t max_frame_bytes = kDefaultMaxFrameBytes);

    void OnPacket(const CastPacket& packet) override;

    // Forgets a partial frame; frames emitted afterwards carry `connection`.
    void Reset(std::uint64_t connection);

    const JoinerStats& stats() const { return stats_; }

  private:
    void Emit();

    EncodedFrameSink& sink_;
    std::size_t max_frame_bytes_;
    std::vector<std::uint8_t> frame_;
    bool single_packet_ = true;  // the packet before ended a frame
    bool oversized_ = false;     // skipping the rest of a frame that grew too large
    std::uint64_t connection_ = 0;
    JoinerStats stats_;
};

}  // namespace crest::cast
