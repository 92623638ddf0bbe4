#pragma once
// Paces the pictures shown: on average at most one per interval, and never
// two closer than half an interval, so a camera at or below the rate shows
// every picture despite jitter and a faster one shows the newest pictures.

#include <chrono>

namespace crest::booth {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // An interval of zero lets every picture through.
    explicit FramePacer(std::chrono::microseconds interval) : interval_(interval) {}

    // True when a picture arriving at `now` is to be shown (and counts it).
    bool Due(Clock::time_point now);

  private:
    std::chrono::microseconds interval_;
    bool started_ = false;
    Clock::time_point next_;  // when the next picture is due, on the average
};

}  // namespace crest::booth
