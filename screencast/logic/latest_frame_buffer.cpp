/*
 * Holds at most one picture between a producer and a consumer: a newer picture replaces one not
 * yet taken, so a slow consumer gets the latest and not a backlog. Clear and Wake end a wait in
 * Take without a picture.
 */
#include "screencast/latest_frame_buffer.h"

namespace crest::cast {

bool LatestFrameBuffer::Put(const AVFrame& picture) {
    // Cloned before the lock is taken, so that Take is not held up by the allocation.
    AvFramePtr copy(av_frame_clone(&picture));
    if (!copy) return false;
    std::lock_guard lock(mutex_);
    if (pending_) ++skipped_;
    pending_ = std::move(copy);
    changed_.notify_all();
    return true;
}

LatestFrameBuffer::Taken LatestFrameBuffer::Take(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return pending_ != nullptr || cleared_ || woken_; });
    woken_ = false;
    Taken taken;
    // Clear removes the pending picture, so one returned together with `cleared` was put after it.
    taken.cleared = cleared_;
    cleared_ = false;
    taken.picture = std::move(pending_);
    return taken;
}

void LatestFrameBuffer::Clear() {
    std::lock_guard lock(mutex_);
    pending_.reset();
    cleared_ = true;
    changed_.notify_all();
}

void LatestFrameBuffer::Wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
}

std::uint64_t LatestFrameBuffer::skipped() const {
    std::lock_guard lock(mutex_);
    return skipped_;
}

}  // namespace crest::cast
