/*
 * Joins packet payloads into whole frames and passes each, classified and tagged with its
 * connection, to the sink. Packets gather in one buffer until one marked last arrives; a frame
 * that outgrows the limit or misses its announced length while being joined is dropped.
 */
#include "screencast/frame_joiner.h"

#include "screencast/cast_log.h"
#include "screencast/nal_scan.h"

namespace crest::cast {

FrameJoiner::FrameJoiner(EncodedFrameSink& sink, std::size_t max_frame_bytes)
    : sink_(sink), max_frame_bytes_(max_frame_bytes) {}

void FrameJoiner::Reset(std::uint64_t connection) {
    frame_.clear();
    single_packet_ = true;
    oversized_ = false;
    connection_ = connection;
}

void FrameJoiner::OnPacket(const CastPacket& packet) {
    const std::size_t size = packet.payload.size();
    if (!packet.header.last) {
        single_packet_ = false;
        if (oversized_) return;
        // Compared with the room left, because a sum could overflow; the buffer never exceeds the
        // limit here. With a limit of 100 and 90 held, a packet of 20 is over the 10 left.
        if (size > max_frame_bytes_ - frame_.size()) {
            ++stats_.oversized;
            CastLog("frame longer than %zu bytes, dropped", max_frame_bytes_);
            frame_.clear();
            // Stays set until the last packet, so the rest of this frame is swallowed and counted
            // once.
            oversized_ = true;
            return;
        }
        frame_.insert(frame_.end(), packet.payload.begin(), packet.payload.end());
        return;
    }

    if (single_packet_) {
        frame_.assign(packet.payload.begin(), packet.payload.end());
        Emit();
        return;
    }
    // Set before the checks, so the next frame starts afresh whichever way this one ends.
    single_packet_ = true;
    if (oversized_ || size > max_frame_bytes_ - frame_.size()) {
        if (!oversized_) {
            ++stats_.oversized;
            CastLog("frame longer than %zu bytes, dropped", max_frame_bytes_);
        }
        oversized_ = false;
        frame_.clear();
        return;
    }
    frame_.insert(frame_.end(), packet.payload.begin(), packet.payload.end());
    if (frame_.size() != packet.header.frame_length) {
        ++stats_.length_mismatches;
        CastLog("m_iDataLength = %d, head_tol_len = %d,包长度不一致，丢掉该包，重新接收！",
                static_cast<int>(frame_.size()), static_cast<int>(packet.header.frame_length));
        frame_.clear();
        return;
    }
    Emit();
}

void FrameJoiner::Emit() {
    if (frame_.empty()) return;  // nothing to decode
    EncodedFrame frame;
    // Classified before the swap below empties the buffer.
    frame.kind = ClassifyFrame(frame_);
    frame.connection = connection_;
    frame.bytes.swap(frame_);
    frame_.clear();
    // Reserves as much as the frame just handed over had, so a next frame of similar size grows
    // without reallocating.
    frame_.reserve(frame.bytes.capacity());
    ++stats_.frames;
    sink_.OnEncodedFrame(std::move(frame));
}

}  // namespace crest::cast
