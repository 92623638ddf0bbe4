/*
 * Builds the byte stream of a screen-cast sender and pushes it into a socket. PacketizeFrame cuts
 * a frame into packets; DamagedFrame starts from its output and either puts bad bytes in front or
 * alters the finished packets. WriteAll sends plain bytes and knows nothing of packets.
 */
#include "cast_stream_writer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "screencast/cast_packet_header.h"

namespace crest::sender {

using crest::cast::CastPacketHeader;
using crest::cast::WriteCastHeader;

std::vector<std::uint8_t> PacketizeFrame(std::span<const std::uint8_t> frame,
                                         std::size_t max_payload) {
    std::vector<std::uint8_t> wire;
    // With a limit of 0, pos would never advance and the loop would not end.
    max_payload = std::max<std::size_t>(1, max_payload);
    wire.reserve(frame.size() + (frame.size() / max_payload + 1) * crest::cast::kCastHeaderSize);
    std::size_t pos = 0;
    // At max_payload 15000, a 32000-byte frame becomes payloads of 15000, 15000 and 2000; each
    // header carries 32000 as frame length and only the third is marked last. An empty frame still
    // passes once, giving a lone header with last set.
    do {
        std::size_t n = std::min(max_payload, frame.size() - pos);
        CastPacketHeader header;
        header.last = pos + n == frame.size();
        header.frame_length = static_cast<std::uint32_t>(frame.size());
        header.payload_length = static_cast<std::uint32_t>(n);
        auto bytes = WriteCastHeader(header);
        wire.insert(wire.end(), bytes.begin(), bytes.end());
        wire.insert(wire.end(), frame.begin() + static_cast<std::ptrdiff_t>(pos),
                    frame.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < frame.size());
    return wire;
}

std::vector<std::uint8_t> DamagedFrame(std::span<const std::uint8_t> frame, Damage damage,
                                       std::uint32_t seed, std::size_t max_payload) {
    std::vector<std::uint8_t> wire;
    std::mt19937 rng(seed);
    switch (damage) {
        case Damage::kNone:
            break;
        case Damage::kGarbage: {
            std::size_t n = 1 + rng() % 3000;
            for (std::size_t i = 0; i < n; ++i) {
                auto b = static_cast<std::uint8_t>(rng());
                // Marker bytes become 0 so that no header can seem to start inside the garbage.
                wire.push_back(b == crest::cast::kCastMarker ? 0 : b);
            }
            break;
        }
        case Damage::kBadLength: {
            CastPacketHeader header;
            header.payload_length = crest::cast::kMaxCastPayload + 1;
            auto bytes = WriteCastHeader(header);
            wire.insert(wire.end(), bytes.begin(), bytes.end());
            wire.insert(wire.end(), 100, 0x00);
            break;
        }
        case Damage::kShortLength: {
            // Force two packets so the length is checked, then spoil it.
            std::vector<std::uint8_t> bytes =
                PacketizeFrame(frame, std::max<std::size_t>(1, (frame.size() + 1) / 2));
            std::uint32_t wrong = static_cast<std::uint32_t>(frame.size() - 1);
            // Steps from header to header: the little-endian payload length is at offset 8, the
            // frame length to overwrite at offset 4. A 5-byte frame has payloads of 3 and 2, so
            // headers sit at 0 and 15, the end is 29, and both get 4.
            for (std::size_t pos = 0; pos + 12 <= bytes.size();) {
                std::uint32_t len = bytes[pos + 8] | bytes[pos + 9] << 8 | bytes[pos + 10] << 16 |
                                    static_cast<std::uint32_t>(bytes[pos + 11]) << 24;
                for (int i = 0; i < 4; ++i)
                    bytes[pos + 4 + i] = static_cast<std::uint8_t>(wrong >> (8 * i));
                pos += 12 + len;
            }
            return bytes;
        }
        case Damage::kMarker: {
            std::vector<std::uint8_t> bytes = PacketizeFrame(frame, max_payload);
            bytes[0] = 'X';
            return bytes;
        }
    }
    // Reached by kNone, kGarbage and kBadLength: the intact frame follows whatever wire already
    // holds.
    std::vector<std::uint8_t> good = PacketizeFrame(frame, max_payload);
    wire.insert(wire.end(), good.begin(), good.end());
    return wire;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // One send may take only part of the bytes; the rest goes out in the next round.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace crest::sender
