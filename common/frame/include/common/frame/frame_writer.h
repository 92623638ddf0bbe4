#pragma once
// Building frames: the header of net_msg_head.h in front of a payload.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/frame/net_msg_head.h"

namespace crest::frame {

// A frame carrying `payload` as it stands (length = payload size); nullopt
// when the payload is larger than the format can hold. Every header byte the
// table does not name stays zero.
std::optional<std::string> EncodeFrame(std::string_view payload, const FrameFormat& format,
                                       std::uint8_t kind = 0);

// A text frame: the text's bytes (already in the wire code page) and one NUL,
// so a 100-byte text gives 129 bytes and an empty text 29. nullopt when the
// text and its NUL do not fit.
std::optional<std::string> EncodeTextFrame(std::string_view text,
                                           const FrameFormat& format = kTeacherFormat);

}  // namespace crest::frame
