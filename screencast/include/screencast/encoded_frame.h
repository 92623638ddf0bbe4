#pragma once
// One H.264 frame as the sender cut it: the joined payloads of its packets.

#include <cstdint>
#include <vector>

namespace crest::cast {

enum class FrameKind {
    kDelta,   // depends on earlier pictures
    kConfig,  // parameter sets only (SPS/PPS), no picture
    kKey,     // holds an IDR picture: decoding can start here
    kEnd,     // no bytes: the sender's connection has ended (it came after its last frame)
};

struct EncodedFrame {
    std::vector<std::uint8_t> bytes;
    std::uint64_t connection = 0;  // which sender connection it came from
    FrameKind kind = FrameKind::kDelta;
};

class EncodedFrameSink {
  public:
    virtual ~EncodedFrameSink() = default;
    virtual void OnEncodedFrame(EncodedFrame frame) = 0;
};

}  // namespace crest::cast
