/*
 * Builds whole frames in one zero-filled string, so only the named header fields and the payload
 * need writing; EncodeTextFrame adds the NUL and leaves the rest to EncodeFrame.
 */
#include "common/frame/frame_writer.h"

#include <cstring>

namespace crest::frame {
namespace {

// Lowest byte first: marker 2952 (0x0B88) is written as 0x88, 0x0B. The string must already reach
// offset + width.
void WriteLe(std::string& out, std::size_t offset, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::optional<std::string> EncodeFrame(std::string_view payload, const FrameFormat& format,
                                       std::uint8_t kind) {
    if (payload.size() > format.max_payload) return std::nullopt;
    // A format may pair a 16-bit length with a larger cap; without this test a size of 65536 would
    // be written as 0.
    if (format.length_width == LengthWidth::k16 && payload.size() > 0xFFFF) return std::nullopt;
    std::string frame(kHeadSize + payload.size(), '\0');
    frame[0] = static_cast<char>(kTagLengthByte);
    std::memcpy(frame.data() + kTagOffset, kTag, sizeof(kTag));
    WriteLe(frame, kMarkerOffset, format.marker, 2);
    WriteLe(frame, kLengthOffset, static_cast<std::uint32_t>(payload.size()),
            static_cast<std::size_t>(format.length_width));
    frame[kKindOffset] = static_cast<char>(kind);
    if (!payload.empty()) std::memcpy(frame.data() + kHeadSize, payload.data(), payload.size());
    return frame;
}

std::optional<std::string> EncodeTextFrame(std::string_view text, const FrameFormat& format) {
    if (text.size() + 1 > format.max_payload) return std::nullopt;
    std::string payload;
    payload.reserve(text.size() + 1);
    payload.append(text);
    payload.push_back('\0');
    return EncodeFrame(payload, format, 0);
}

}  // namespace crest::frame
