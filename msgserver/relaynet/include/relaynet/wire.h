#pragma once
// The frames of the message server on the wire: the 28-byte header of
// common/frame in its 32-bit length form, plus the fields only this server
// reads (the flow value) and the datagram layout of the multicast part.
//
//   0      1          5       12               16      20       24     25      28
//   +------+----------+-------+----------------+-------+--------+------+-------+
//   | 0x04 |  "HEAD"  | 0 ... |  length (u32)  | flow  | 0 ...  | kind | 0 0 0 |
//   +------+----------+-------+----------------+-------+--------+------+-------+
//   flow: a signed value the clients put into their file frames; summed only.
//   kind: 0 text, 1 file begin, 2 file data, 3 file end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace relaynet {

inline constexpr std::size_t kFlowOffset = 16;

enum class CutStatus {
    kNeedMore,   // the bytes so far are the start of a frame
    kBadHeader,  // the bytes do not begin with 4 "HEAD"
    kTooLong,    // the declared length exceeds what a frame may carry
    kFrame,      // a whole frame stands at the front
};

struct CutResult {
    CutStatus status = CutStatus::kNeedMore;
    std::size_t frame_size = 0;  // header + payload, for kFrame
    std::uint32_t length = 0;    // the declared payload length
    std::int32_t flow = 0;
    std::uint8_t kind = 0;
};

// Looks at the frame at the front of `bytes`. Fewer than five bytes that
// match the start of the marker need more; a negative declared length (as a
// signed number) or one above `max_payload` is kTooLong.
CutResult CutFrame(std::span<const std::byte> bytes, std::uint32_t max_payload);

// A text frame: `payload` and one NUL; nullopt when that exceeds max_payload.
// "abc" gives 32 bytes, an empty payload 29.
std::optional<std::string> BuildTextFrame(std::string_view payload, std::uint32_t max_payload);

// A multicast datagram: the header with length text + 1, then the text
// without its NUL ("abc" gives 31 bytes).
std::string BuildDatagram(std::string_view text);

// True for a datagram worth an event: at least a header, the marker and the
// text kind.
bool IsValidDatagram(std::span<const std::byte> datagram);

}  // namespace relaynet
