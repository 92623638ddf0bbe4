#pragma once
// Hands the newest decoded picture from the decoder to the renderer. A picture
// the renderer has not taken yet is replaced by a newer one (and counted), so
// a slow window always shows the newest picture and never falls behind.
//
// A clear (the sender has gone) travels in the same buffer: a picture put
// before it is dropped, and the renderer takes the clear before any picture
// put after it, so a gone sender's picture is never drawn after its clear.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "screencast/av_ptr.h"

namespace crest::cast {

class LatestFrameBuffer {
  public:
    struct Taken {
        bool cleared = false;  // a clear came first: act on it before drawing
        AvFramePtr picture;    // null when none came
    };

    // Keeps a reference to `picture`; false when out of memory.
    bool Put(const AVFrame& picture);

    // Waits up to `timeout` for a picture or a clear; both empty on time-out
    // or wake-up.
    Taken Take(std::chrono::milliseconds timeout);

    // Drops a picture not yet taken and hands the renderer a clear.
    void Clear();

    // Makes a waiting Take return at once.
    void Wake();

    std::uint64_t skipped() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // guarded by mutex_
    AvFramePtr pending_;               // guarded by mutex_
    bool cleared_ = false;             // guarded by mutex_
    bool woken_ = false;               // guarded by mutex_
    std::uint64_t skipped_ = 0;        // guarded by mutex_
};

}  // namespace crest::cast
