/*
 * Hands encoded frames from a producer to a consumer within limits on count and bytes. A frame
 * that would pass a limit makes the queue throw its pictures away, so the producer is not made to
 * wait for room. If that frame is a delta it is refused too, as are the deltas after it until a
 * key frame arrives. One mutex guards the queue, its flags and its counters, and a condition
 * variable wakes the consumer.
 */
#include "screencast/frame_queue.h"

#include <algorithm>

namespace crest::cast {

// At least one frame is allowed: with a limit of 0 even an empty queue would count as full and no
// delta frame could get in.
FrameQueue::FrameQueue(std::size_t max_frames, std::size_t max_bytes)
    : max_frames_(std::max<std::size_t>(max_frames, 1)), max_bytes_(max_bytes) {}

void FrameQueue::OnEncodedFrame(EncodedFrame frame) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    if (frame.kind == FrameKind::kEnd) {
        // The next sender's stream starts afresh, at its first key frame.
        awaiting_key_ = true;
        frames_.push_back(std::move(frame));
        ++stats_.pushed;
        changed_.notify_all();
        return;
    }
    if (frame.kind == FrameKind::kKey) awaiting_key_ = false;
    if (awaiting_key_ && frame.kind == FrameKind::kDelta) {
        ++stats_.dropped;
        return;
    }
    // With a limit of 3 and a parameter set, a key frame and a delta queued, a new key frame
    // leaves the parameter set and itself; a new delta leaves the parameter set alone.
    if (frames_.size() >= max_frames_ || bytes_ + frame.bytes.size() > max_bytes_) {
        ++stats_.overflows;
        DropPicturesLocked();
        // A delta builds on pictures that have just been dropped, so it cannot be decoded without
        // them.
        if (frame.kind == FrameKind::kDelta) {
            awaiting_key_ = true;
            ++stats_.dropped;
            return;
        }
    }
    // The size is taken before the move below empties `frame`.
    bytes_ += frame.bytes.size();
    frames_.push_back(std::move(frame));
    ++stats_.pushed;
    changed_.notify_all();
}

// Drops every queued picture; parameter sets stay, the decoder needs them for
// the key frame that comes next, and so do the ends of connections.
void FrameQueue::DropPicturesLocked() {
    std::deque<EncodedFrame> kept;
    bytes_ = 0;
    for (auto& frame : frames_) {
        if (frame.kind == FrameKind::kConfig || frame.kind == FrameKind::kEnd) {
            bytes_ += frame.bytes.size();
            kept.push_back(std::move(frame));
        } else {
            ++stats_.dropped;
        }
    }
    frames_.swap(kept);
}

// Returns nullopt on a timeout and when the queue is closed and empty; frames queued before Close
// can still be popped.
std::optional<EncodedFrame> FrameQueue::Pop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [&] { return closed_ || !frames_.empty(); }) ||
        frames_.empty()) {
        return std::nullopt;
    }
    EncodedFrame frame = std::move(frames_.front());
    frames_.pop_front();
    bytes_ -= frame.bytes.size();
    return frame;
}

void FrameQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

FrameQueueStats FrameQueue::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

std::size_t FrameQueue::size() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
}

}  // namespace crest::cast
