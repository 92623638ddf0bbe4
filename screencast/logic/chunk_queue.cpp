/*
 * A bounded queue between threads: Push blocks while it is full, which holds the producer back,
 * and Pop waits up to a timeout. Close wakes both sides.
 */
#include "screencast/chunk_queue.h"

namespace crest::cast {

// With a capacity of 0, Push would wait until Close, so it becomes 1.
ChunkQueue::ChunkQueue(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

bool ChunkQueue::Push(DataBlock chunk) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || chunks_.size() < capacity_; });
    if (closed_) return false;
    chunks_.push_back(std::move(chunk));
    // Pushers and poppers share one condition variable, so waking a single waiter could pick the
    // wrong side.
    changed_.notify_all();
    return true;
}

std::optional<DataBlock> ChunkQueue::Pop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Chunks left at Close are still handed out; an empty result means a timeout, or closed and
    // drained.
    if (!changed_.wait_for(lock, timeout, [&] { return closed_ || !chunks_.empty(); }) ||
        chunks_.empty()) {
        return std::nullopt;
    }
    DataBlock chunk = std::move(chunks_.front());
    chunks_.pop_front();
    changed_.notify_all();
    return chunk;
}

void ChunkQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

std::size_t ChunkQueue::size() const {
    std::lock_guard lock(mutex_);
    return chunks_.size();
}

}  // namespace crest::cast
