#pragma once
// The bounded queue of encoded frames between the assembly thread and the
// decoder. When the decoder falls behind and the queue is full, the queued
// pictures are dropped and so is every later frame up to the next key frame,
// so the decoder never sees a picture whose references the receiver itself
// threw away; parameter sets are kept. The newest pictures are shown as soon
// as decoding catches up.
//
// A frame lost to damage on the wire is not such a drop: it costs that frame
// only, and the decoder goes on with the next one (the tablet cannot be asked
// for a key frame, and a stream with intra refresh never sends one).
//
// The end of a sender's connection is never dropped; the next sender's delta
// frames before its first key frame are.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "screencast/encoded_frame.h"

namespace crest::cast {

struct FrameQueueStats {
    std::uint64_t pushed = 0;
    std::uint64_t dropped = 0;
    std::uint64_t overflows = 0;
};

class FrameQueue : public EncodedFrameSink {
  public:
    FrameQueue(std::size_t max_frames, std::size_t max_bytes);

    // Never blocks: a frame that does not fit starts a drop to the next key frame.
    void OnEncodedFrame(EncodedFrame frame) override;

    std::optional<EncodedFrame> Pop(std::chrono::milliseconds timeout);

    void Close();

    FrameQueueStats stats() const;
    std::size_t size() const;

  private:
    void DropPicturesLocked();

    const std::size_t max_frames_;
    const std::size_t max_bytes_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // guarded by mutex_
    std::deque<EncodedFrame> frames_;  // guarded by mutex_
    std::size_t bytes_ = 0;            // guarded by mutex_
    bool awaiting_key_ = false;        // guarded by mutex_
    bool closed_ = false;              // guarded by mutex_
    FrameQueueStats stats_;            // guarded by mutex_
};

}  // namespace crest::cast
