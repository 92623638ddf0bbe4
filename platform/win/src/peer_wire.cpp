/*
 * Converts a WireMessage to its fixed-size datagram and back, byte by byte, so neither host byte
 * order nor struct padding matters. Both directions spell out the same offsets and must change
 * together.
 */
#include "peer_wire.h"

namespace crest::win::detail {
namespace {

constexpr std::uint32_t kMagic = 0x314D5743;  // "CWM1" read little-endian

// Lowest byte first: value 0x0102 with 4 bytes becomes 02 01 00 00.
void Put(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t Get(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

}  // namespace

std::array<std::uint8_t, kWireSize> EncodeWire(const WireMessage& message) {
    // Zeroed because bytes 20 to 23 are never written, and DecodeWire rejects a datagram where
    // they are not 0.
    std::array<std::uint8_t, kWireSize> out{};
    Put(&out[0], kMagic, 4);
    Put(&out[4], static_cast<std::uint32_t>(message.kind), 4);
    Put(&out[8], message.hwnd, 8);
    Put(&out[16], message.id, 4);
    Put(&out[24], message.wparam, 8);
    Put(&out[32], static_cast<std::uint64_t>(message.lparam), 8);
    return out;
}

std::optional<WireMessage> DecodeWire(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size != kWireSize) return std::nullopt;
    if (Get(&data[0], 4) != kMagic || Get(&data[20], 4) != 0) return std::nullopt;
    const auto kind = static_cast<std::uint32_t>(Get(&data[4], 4));
    // Checked before the cast, so only named kinds get through; a new WireKind needs this bound
    // raised.
    if (kind < 1 || kind > 4) return std::nullopt;
    WireMessage message;
    message.kind = static_cast<WireKind>(kind);
    message.hwnd = static_cast<Hwnd>(Get(&data[8], 8));
    message.id = static_cast<MessageId>(Get(&data[16], 4));
    message.wparam = static_cast<Wparam>(Get(&data[24], 8));
    message.lparam = static_cast<Lparam>(Get(&data[32], 8));
    return message;
}

}  // namespace crest::win::detail
