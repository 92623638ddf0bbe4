/*
 * Reads the header's tag and little-endian fields from raw bytes, with the size checked before a
 * field is touched.
 */
#include "common/frame/net_msg_head.h"

#include <cstring>

namespace crest::frame {
namespace {

// Checks no bounds: callers make sure the bytes reach offset + width. Bytes 0x88, 0x0B with width
// 2 give 0x0B88, that is 2952.
std::uint32_t ReadLe(std::span<const std::byte> bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

}  // namespace

bool HasTag(std::span<const std::byte> bytes) {
    return bytes.size() >= kTagOffset + sizeof(kTag) &&
           std::memcmp(bytes.data() + kTagOffset, kTag, sizeof(kTag)) == 0;
}

std::optional<std::uint32_t> ReadLength(std::span<const std::byte> bytes,
                                        const FrameFormat& format) {
    if (bytes.size() < format.LengthEnd()) return std::nullopt;
    return ReadLe(bytes, kLengthOffset, static_cast<std::size_t>(format.length_width));
}

std::optional<NetMsgHead> ReadHead(std::span<const std::byte> bytes, const FrameFormat& format) {
    if (bytes.size() < kHeadSize) return std::nullopt;
    NetMsgHead head;
    head.marker = static_cast<std::uint16_t>(ReadLe(bytes, kMarkerOffset, 2));
    // ReadLength cannot return nullopt here: the 28 bytes checked above cover LengthEnd(), which
    // is 14 or 16.
    head.length = *ReadLength(bytes, format);
    head.kind = static_cast<std::uint8_t>(bytes[kKindOffset]);
    return head;
}

}  // namespace crest::frame
