#pragma once
// A frame sink and a host notifier that record what the receiver hands them.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "screencast/frame_sink.h"
#include "screencast/host_notifier.h"

namespace crest::cast::testing {

struct SeenPicture {
    int width = 0;
    int height = 0;
    int marker_x = -1;  // where the sender's moving square is, -1 when not found
    bool corrupt = false;
};

class TestFrameSink : public FrameSink {
  public:
    void OnFrame(const AVFrame& picture) override;
    void OnClear() override;

    // Waits until `done(pictures)` holds; false on time-out.
    bool WaitFor(const std::function<bool(const std::vector<SeenPicture>&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60));
    std::vector<SeenPicture> pictures() const;
    int clears() const;
    // How many pictures had come at each clear, in order.
    std::vector<std::size_t> clear_marks() const;

    std::chrono::milliseconds delay{0};  // a slow sink, to make the decoder fall behind

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;       // guarded by mutex_
    std::vector<SeenPicture> pictures_;     // guarded by mutex_
    std::vector<std::size_t> clear_marks_;  // guarded by mutex_
};

class TestNotifier : public HostNotifier {
  public:
    void SenderGone() override;
    bool WaitFor(int count, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    int count() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // guarded by mutex_
    int count_ = 0;                    // guarded by mutex_
};

// True when the markers of `pictures` move on from one picture to the next
// (the sender moves its square 8 pixels a picture, wrapping at the edge; a
// wrap is recognised only when no picture was dropped around it).
bool InSenderOrder(const std::vector<SeenPicture>& pictures);

}  // namespace crest::cast::testing
