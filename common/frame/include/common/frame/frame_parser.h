#pragma once
// One frame at the front of a byte range, as a pure function: the socket loop
// and the reassembly state live elsewhere.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/frame/net_msg_head.h"

namespace crest::frame {

enum class ParseStatus {
    kIncomplete,  // more bytes are needed
    kFrame,       // a whole frame of `consumed` bytes stands at the front
    kTooLong,     // the declared length exceeds the format's cap
};

struct ParseResult {
    ParseStatus status = ParseStatus::kIncomplete;
    std::size_t consumed = 0;          // header + payload, for kFrame
    std::uint32_t payload_length = 0;  // once the length field is complete
};

// Looks at the frame that starts at bytes[0]. The tag is not examined: frames
// glued behind a first one are located by their length fields alone.
ParseResult ParseFrame(std::span<const std::byte> bytes, const FrameFormat& format);

// The text of a whole frame: the payload up to its first NUL, or the whole
// payload when it holds none.
std::string_view PayloadText(std::span<const std::byte> frame);

}  // namespace crest::frame
