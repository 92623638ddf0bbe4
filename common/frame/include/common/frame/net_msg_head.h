#pragma once
// The 28-byte header in front of every classroom frame, and the few values in
// it that differ between the programs that speak the framing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace crest::frame {

// Offsets in bytes, little-endian:
//
//   0      1          5        8        10       12                16         24     25      28
//   +------+----------+--------+--------+--------+-----------------+----------+------+-------+
//   | 0x04 |  "HEAD"  | 0 0 0  | marker |  0 0   |     length      |  0 .. 0  | kind | 0 0 0 |
//   +------+----------+--------+--------+--------+-----------------+----------+------+-------+
//
//   marker: 2952 in the teacher program's frames, 0 in the others'.
//   length: payload bytes (a text and its NUL for kind 0); the teacher program
//           reads bytes 12-13, the message server and the update agent 12-15.
//   kind:   0 text; the message server also uses 1-3 for file transfer.
//   The payload follows at offset 28.
inline constexpr std::size_t kHeadSize = 28;
inline constexpr std::size_t kTagOffset = 1;  // "HEAD", after the length byte 4
inline constexpr std::size_t kMarkerOffset = 8;
inline constexpr std::size_t kLengthOffset = 12;
inline constexpr std::size_t kKindOffset = 24;
inline constexpr std::uint8_t kTagLengthByte = 4;
inline constexpr char kTag[4] = {'H', 'E', 'A', 'D'};

// The teacher program's frames fit one 65536-byte buffer: a text of at most
// 65507 bytes plus its NUL.
inline constexpr std::uint32_t kTeacherMaxPayload = 65508;
inline constexpr std::uint16_t kTeacherMarker = 2952;

enum class LengthWidth : std::uint8_t { k16 = 2, k32 = 4 };

// What one program writes into bytes 8-9, how it reads the length at offset 12
// and the largest payload it will hold.
struct FrameFormat {
    std::uint16_t marker = kTeacherMarker;
    LengthWidth length_width = LengthWidth::k16;
    std::uint32_t max_payload = kTeacherMaxPayload;

    // Bytes of a frame needed before its length is known (14 or 16).
    constexpr std::size_t LengthEnd() const {
        return kLengthOffset + static_cast<std::size_t>(length_width);
    }
};

// The teacher program: marker 2952, 16-bit length, 65508-byte payloads.
inline constexpr FrameFormat kTeacherFormat{};
// The message server library and the update agent: marker 0, 32-bit length.
inline constexpr FrameFormat MakeServerFormat(std::uint32_t max_payload) {
    return FrameFormat{0, LengthWidth::k32, max_payload};
}

struct NetMsgHead {
    std::uint16_t marker = 0;
    std::uint32_t length = 0;  // payload bytes after the header
    std::uint8_t kind = 0;     // 0 text; 1-3 file transfer in the message server
};

// True when bytes 1-4 are "HEAD" (bytes.size() >= 5).
bool HasTag(std::span<const std::byte> bytes);

// Reads the header fields; nullopt when fewer than 28 bytes are given.
std::optional<NetMsgHead> ReadHead(std::span<const std::byte> bytes, const FrameFormat& format);

// The declared payload length; nullopt when the bytes end before the length
// field does.
std::optional<std::uint32_t> ReadLength(std::span<const std::byte> bytes,
                                        const FrameFormat& format);

}  // namespace crest::frame
