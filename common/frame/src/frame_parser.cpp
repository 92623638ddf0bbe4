/*
 * Locates the first frame in a byte range by its length field and extracts the text of a whole
 * frame, without copying bytes or keeping state.
 */
#include "common/frame/frame_parser.h"

#include <cstring>

namespace crest::frame {

ParseResult ParseFrame(std::span<const std::byte> bytes, const FrameFormat& format) {
    ParseResult result;
    const auto length = ReadLength(bytes, format);
    // payload_length stays 0 here, as it does for a declared length of 0, so callers must test the
    // byte count to tell the two apart.
    if (!length) return result;
    result.payload_length = *length;
    // The cap is checked before anyone sizes a buffer from the declared length.
    if (*length > format.max_payload) {
        result.status = ParseStatus::kTooLong;
        return result;
    }
    const std::size_t total = kHeadSize + *length;
    // The status is still kIncomplete but the length is known: 20 bytes declaring 100 return
    // payload_length 100.
    if (bytes.size() < total) return result;
    result.status = ParseStatus::kFrame;
    result.consumed = total;
    return result;
}

std::string_view PayloadText(std::span<const std::byte> frame) {
    if (frame.size() <= kHeadSize) return {};
    const char* begin = reinterpret_cast<const char*>(frame.data()) + kHeadSize;
    const std::size_t size = frame.size() - kHeadSize;
    const void* nul = std::memchr(begin, '\0', size);
    return {begin, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : size};
}

}  // namespace crest::frame
