#pragma once
// Encodes pictures to H.264 Annex B with libx264 through libavcodec, tuned for
// low delay as a tablet's screen encoder is: no B-frames, one access unit out
// for every picture in, parameter sets before every key frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace crest::sender {

struct EncoderOptions {
    int width = 1280;
    int height = 720;
    int fps = 30;
    int gop = 60;           // pictures between key frames
    int bitrate = 4000000;  // bits per second
};

class H264Encoder {
  public:
    explicit H264Encoder(const EncoderOptions& options);
    ~H264Encoder();
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

    // A picture of the right size to fill and pass to Encode.
    AVFrame* picture() { return picture_; }

    // Encodes picture() as picture number `index`; returns the access unit
    // (empty when the encoder holds it back, which it does not when tuned).
    std::vector<std::uint8_t> Encode(std::int64_t index);

  private:
    AVCodecContext* context_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::string error_;
};

}  // namespace crest::sender
