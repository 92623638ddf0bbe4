#include "relaynet/wire.h"

#include <cstring>

#include "common/frame/frame_parser.h"
#include "common/frame/frame_writer.h"
#include "common/frame/net_msg_head.h"

namespace relaynet {
namespace {

namespace frame = crest::frame;

constexpr std::size_t kMarkerSize = 1 + sizeof(frame::kTag);  // 4 "HEAD"

// How many of the first five bytes match 4 "HEAD"; 5 for a whole marker.
std::size_t MarkerMatch(std::span<const std::byte> bytes) {
    static constexpr char kMarker[kMarkerSize] = {frame::kTagLengthByte, 'H', 'E', 'A', 'D'};
    std::size_t i = 0;
    while (i < kMarkerSize && i < bytes.size() && static_cast<char>(bytes[i]) == kMarker[i]) {
        ++i;
    }
    return i;
}

}  // namespace

CutResult CutFrame(std::span<const std::byte> bytes, std::uint32_t max_payload) {
    CutResult result;
    const std::size_t matched = MarkerMatch(bytes);
    if (matched < kMarkerSize) {
        result.status = matched == bytes.size() ? CutStatus::kNeedMore : CutStatus::kBadHeader;
        return result;
    }
    // Lengths are signed on the wire: anything above 2^31 is negative, and
    // negative or oversize lengths can never complete.
    const frame::FrameFormat format = frame::MakeServerFormat(max_payload);
    const frame::ParseResult parsed = frame::ParseFrame(bytes, format);
    result.length = parsed.payload_length;
    if (parsed.status == frame::ParseStatus::kTooLong) {
        result.status = CutStatus::kTooLong;
        return result;
    }
    if (parsed.status == frame::ParseStatus::kIncomplete) return result;
    std::uint32_t flow = 0;
    std::memcpy(&flow, bytes.data() + kFlowOffset, sizeof(flow));  // little-endian host
    result.flow = static_cast<std::int32_t>(flow);
    result.kind = static_cast<std::uint8_t>(bytes[frame::kKindOffset]);
    result.frame_size = parsed.consumed;
    result.status = CutStatus::kFrame;
    return result;
}

std::optional<std::string> BuildTextFrame(std::string_view payload, std::uint32_t max_payload) {
    return frame::EncodeTextFrame(payload, frame::MakeServerFormat(max_payload));
}

std::string BuildDatagram(std::string_view text) {
    // The length field counts a NUL that the datagram does not carry.
    std::string datagram = *frame::EncodeTextFrame(
        text, frame::MakeServerFormat(static_cast<std::uint32_t>(text.size() + 1)));
    datagram.pop_back();
    return datagram;
}

bool IsValidDatagram(std::span<const std::byte> datagram) {
    return datagram.size() >= frame::kHeadSize && MarkerMatch(datagram) == kMarkerSize &&
           static_cast<std::uint8_t>(datagram[frame::kKindOffset]) == 0;
}

}  // namespace relaynet
