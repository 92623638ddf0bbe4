#pragma once
// FFmpeg's H.264 decoder, set up so that a picture is never held back until
// later frames arrive.
//
// With several threads FFmpeg decodes frames in parallel, each frame on a
// thread of its own, and hands a picture out only when as many frames again
// have been sent after it. The decoder sends empty access units (an end of
// sequence, which FFmpeg takes without a word) to push the pictures still
// inside out as soon as no further frame is waiting: frames that wait are
// decoded in parallel, and the last of them comes out as fast as it would on
// one thread.
//
// A stream that announces a picture larger than the receiver takes is
// refused before FFmpeg sees its frames; FFmpeg's own pixel limit stands
// behind that check.

#include <cstdint>
#include <memory>
#include <span>

#include "screencast/av_ptr.h"
#include "screencast/frame_sink.h"

namespace crest::cast {

// The largest picture a sender may announce: a 4096 x 2160 screen, either
// way up.
inline constexpr int kLargestPictureSide = 4096;
inline constexpr int kLargestPictureOtherSide = 2160;
inline constexpr std::int64_t kLargestPicturePixels =
    std::int64_t{kLargestPictureSide} * kLargestPictureOtherSide;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// True when a picture of `size` is no larger than the receiver takes.
bool WithinLargestPicture(PictureSize size);

struct DecoderStats {
    std::uint64_t frames_in = 0;
    std::uint64_t pictures_out = 0;
    std::uint64_t send_errors = 0;
    std::uint64_t settles = 0;  // empty access units sent to push pictures out
};

class H264Decoder {
  public:
    // threads: 0 lets FFmpeg choose; 1 decodes on the caller's thread.
    explicit H264Decoder(int threads = 0);

    // False when FFmpeg has no H.264 decoder.
    static bool Available();

    // False when FFmpeg's decoder could not be set up; Decode then drops frames.
    bool ok() const { return context_ != nullptr; }

    // Decodes one frame and hands every picture that comes out to `sink`;
    // with several threads the picture of this frame may still be inside.
    // False when the decoder refused the frame.
    bool Decode(std::span<const std::uint8_t> frame, FrameSink& sink);

    // True once the stream announced a picture larger than the largest the
    // receiver takes (logged, with its size): from then on every frame is
    // refused undecoded, until Flush.
    bool refused() const { return refused_; }
    PictureSize announced() const { return announced_; }

    // Hands every picture still inside to `sink`: call it when no further
    // frame is waiting.
    void Settle(FrameSink& sink);

    // Forgets reference pictures and whatever is inside (a new sender's
    // stream starts afresh).
    void Flush();

    // Threads FFmpeg decodes on, and how many frames a picture can stay
    // inside without Settle.
    int threads() const { return threads_; }
    int depth() const { return depth_; }

    const DecoderStats& stats() const { return stats_; }

  private:
    struct ParserDeleter {
        void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
    };

    // Reads the picture size the frame's parameter sets and first slice
    // announce; false (logged) when it is larger than the receiver takes.
    bool Admits(std::span<const std::uint8_t> frame);
    bool MakeParser();
    bool Send(const AVPacket& packet, FrameSink& sink);
    void Drain(FrameSink& sink);

    AvCodecContextPtr context_;
    AvPacketPtr packet_;
    AvPacketPtr settle_packet_;
    AvFramePtr picture_;
    // FFmpeg's parser, on a context of its own, reads what the stream announces.
    std::unique_ptr<AVCodecParserContext, ParserDeleter> parser_;
    AvCodecContextPtr parser_context_;
    PictureSize announced_;
    bool refused_ = false;
    int threads_ = 1;
    int depth_ = 0;
    // Frames with a picture sent since the last Flush, less the pictures out.
    std::uint64_t pictures_due_ = 0;
    DecoderStats stats_;
};

}  // namespace crest::cast
