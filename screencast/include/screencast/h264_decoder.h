#pragma once
// FFmpeg's H.264 decoder set up for low delay: every joined frame goes in as
// one packet and every picture it completes comes out at once, so a picture
// is not held back until the next frame arrives.

#include <cstdint>
#include <span>

#include "screencast/av_ptr.h"
#include "screencast/frame_sink.h"

namespace crest::cast {

struct DecoderStats {
    std::uint64_t frames_in = 0;
    std::uint64_t pictures_out = 0;
    std::uint64_t send_errors = 0;
};

class H264Decoder {
  public:
    // threads: 0 lets FFmpeg choose; slice threading only, which adds no delay.
    explicit H264Decoder(int threads = 0);

    // False when FFmpeg's decoder could not be set up; Decode then drops frames.
    bool ok() const { return context_ != nullptr; }

    // Decodes one frame and hands every picture it completes to `sink`.
    // False when the decoder refused the frame.
    bool Decode(std::span<const std::uint8_t> frame, FrameSink& sink);

    // Forgets reference pictures (a new sender's stream starts afresh).
    void Flush();

    const DecoderStats& stats() const { return stats_; }

  private:
    void Drain(FrameSink& sink);

    AvCodecContextPtr context_;
    AvPacketPtr packet_;
    AvFramePtr picture_;
    DecoderStats stats_;
};

}  // namespace crest::cast
