#pragma once
// The datagram one process of the suite sends another's window socket.
//
//    0        4        8                16       20       24               32               40
//   +--------+--------+----------------+--------+--------+----------------+----------------+
//   | magic  |  kind  |   hwnd (u64)   |   id   |   0    |  wparam (u64)  |  lparam (i64)  |
//   +--------+--------+----------------+--------+--------+----------------+----------------+
//
// All fields little-endian; magic is "CWM1". Only integers cross processes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace crest::win::detail {

enum class WireKind : std::uint32_t {
    kPost = 1,       // post id/wparam/lparam to hwnd
    kBroadcast = 2,  // post to every top-level window of the process
    kShow = 3,       // ShowWindow(hwnd, wparam != 0)
    kEnable = 4,     // EnableWindow(hwnd, wparam != 0)
};

struct WireMessage {
    WireKind kind = WireKind::kPost;
    Hwnd hwnd = 0;
    MessageId id = 0;
    Wparam wparam = 0;
    Lparam lparam = 0;
    bool operator==(const WireMessage&) const = default;
};

inline constexpr std::size_t kWireSize = 40;

std::array<std::uint8_t, kWireSize> EncodeWire(const WireMessage& message);
// Empty for anything but one whole datagram of a known kind.
std::optional<WireMessage> DecodeWire(const std::uint8_t* data, std::size_t size);

}  // namespace crest::win::detail
