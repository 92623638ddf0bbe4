/*
 * Cuts a byte stream that arrives in blocks of any size into packets, each a fixed-size header and
 * a payload, and hands them to the sink. The state kept between calls to Feed tells whether header
 * or payload bytes are due and how many are saved, so a packet may be split at any point. Where no
 * valid header is found, bytes are skipped up to the next marker, and each stretch of skipped
 * bytes is logged once, when it ends.
 */
#include "screencast/packet_assembler.h"

#include <algorithm>
#include <cstring>

#include "screencast/cast_log.h"

namespace crest::cast {

PacketAssembler::PacketAssembler(PacketSink& sink) : sink_(sink) {
    // Payloads up to this size then need no new allocation when payload_ is resized for each
    // packet.
    payload_.reserve(kMaxCastPayload);
}

void PacketAssembler::Reset() {
    // Header bytes saved so far never became a packet: skipped too.
    if (header_count_ > 0 && in_stretch_) stretch_skipped_ += header_count_;
    EndStretch("before the stream ended");
    header_count_ = 0;
    reading_payload_ = false;
    payload_count_ = 0;
}

void PacketAssembler::Feed(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // Each turn uses at least one byte, so the loop ends: a saved header is short of at least
        // one, and an empty payload is delivered within SeekHeader.
        std::size_t used = reading_payload_ ? ReadPayload(bytes) : SeekHeader(bytes);
        bytes = bytes.subspan(used);
    }
}

// Collects header bytes; returns how many of `bytes` it used.
std::size_t PacketAssembler::SeekHeader(std::span<const std::uint8_t> bytes) {
    std::size_t pos = 0;
    // When header bytes are already saved, the first of them is a marker and the new bytes simply
    // continue it.
    if (header_count_ == 0) {
        const auto* found = std::find(bytes.data(), bytes.data() + bytes.size(), kCastMarker);
        pos = static_cast<std::size_t>(found - bytes.data());
        Skip(pos);
        if (pos == bytes.size()) return pos;
    }
    std::size_t take = std::min(kCastHeaderSize - header_count_, bytes.size() - pos);
    std::memcpy(header_bytes_.data() + header_count_, bytes.data() + pos, take);
    header_count_ += take;
    pos += take;
    if (header_count_ < kCastHeaderSize) return pos;

    if (!IsValidCastHeader(header_bytes_)) {
        ++stats_.bad_lengths;
        // Only a bad length that opens a stretch is kept for the log. The test must come before
        // DropHeaderByte, whose Skip sets in_stretch_.
        if (!in_stretch_) stretch_bad_length_ = ParseCastHeader(header_bytes_).payload_length;
        DropHeaderByte();
        return pos;
    }
    EndStretch("to the next header");
    header_ = ParseCastHeader(header_bytes_);
    header_count_ = 0;
    payload_.resize(header_.payload_length);
    payload_count_ = 0;
    reading_payload_ = true;
    if (header_.payload_length == 0) {
        ReadPayload({});
    }
    return pos;
}

// The saved header was not valid: drop its marker and look for the next one
// among the bytes already saved, so a header hidden inside them is found.
void PacketAssembler::DropHeaderByte() {
    const std::uint8_t* first = header_bytes_.data();
    // The search starts after the old marker, so at least one byte goes. A marker at index 3 skips
    // three bytes and moves the rest to the front; with none, the whole header is skipped and
    // nothing is kept.
    const std::uint8_t* found = std::find(first + 1, first + kCastHeaderSize, kCastMarker);
    std::size_t skip = static_cast<std::size_t>(found - first);
    Skip(skip);
    std::size_t keep = kCastHeaderSize - skip;
    std::memmove(header_bytes_.data(), header_bytes_.data() + skip, keep);
    header_count_ = keep;
}

void PacketAssembler::Skip(std::size_t bytes) {
    if (bytes == 0) return;
    stats_.skipped_bytes += bytes;
    if (!in_stretch_) {
        in_stretch_ = true;
        ++stats_.damaged_stretches;
    }
    stretch_skipped_ += bytes;
}

void PacketAssembler::EndStretch(const char* where) {
    if (in_stretch_) {
        const auto skipped = static_cast<unsigned long long>(stretch_skipped_);
        if (stretch_bad_length_ >= 0) {
            CastLog("包长错误，全部参数重置，并查找包头, 读出总长度：%d (skipped %llu bytes %s)",
                    static_cast<int>(stretch_bad_length_), skipped, where);
        } else {
            CastLog("no packet header where one was due: skipped %llu bytes %s", skipped, where);
        }
    }
    in_stretch_ = false;
    stretch_skipped_ = 0;
    stretch_bad_length_ = -1;
}

std::size_t PacketAssembler::ReadPayload(std::span<const std::uint8_t> bytes) {
    std::size_t take = std::min(payload_.size() - payload_count_, bytes.size());
    if (take > 0) std::memcpy(payload_.data() + payload_count_, bytes.data(), take);
    payload_count_ += take;
    if (payload_count_ == payload_.size()) {
        reading_payload_ = false;
        ++stats_.packets;
        // The span points into payload_, which the next packet overwrites: a sink that keeps the
        // bytes must copy them.
        sink_.OnPacket(CastPacket{header_, std::span<const std::uint8_t>(payload_)});
    }
    return take;
}

}  // namespace crest::cast
