#pragma once
// Hands the newest decoded picture from the decoder to the renderer. A picture
// the renderer has not taken yet is replaced by a newer one (and counted), so
// a slow window always shows the newest picture and never falls behind.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "screencast/av_ptr.h"

namespace crest::cast {

class LatestFrameBuffer {
  public:
    // Keeps a reference to `picture`; false when out of memory.
    bool Put(const AVFrame& picture);

    // Waits up to `timeout` for a picture; null on time-out or wake-up.
    AvFramePtr Take(std::chrono::milliseconds timeout);

    // Drops a picture not yet taken.
    void Discard();

    // Makes a waiting Take return at once.
    void Wake();

    std::uint64_t skipped() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // guarded by mutex_
    AvFramePtr pending_;               // guarded by mutex_
    bool woken_ = false;               // guarded by mutex_
    std::uint64_t skipped_ = 0;        // guarded by mutex_
};

}  // namespace crest::cast
