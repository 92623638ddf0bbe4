#pragma once
// The clock that timers run on: the steady clock, or one that tests drive.

#include <atomic>
#include <chrono>
#include <memory>

namespace crest::win {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual std::chrono::milliseconds Now() const = 0;
    // True for a clock that moves only when told to (timers then fire only
    // when it is advanced, never by real time).
    virtual bool IsManual() const { return false; }
};

// A clock for tests. Advance moves it on, stopping at each timer due on the
// way, so timers fire in order of their due times (each posts its tick to its
// thread's queue; pump that queue to see them).
class ManualClock final : public Clock {
  public:
    std::chrono::milliseconds Now() const override {
        return std::chrono::milliseconds(now_.load());
    }
    bool IsManual() const override { return true; }
    void Advance(std::chrono::milliseconds by);

  private:
    friend class TimerService;
    std::atomic<long long> now_{0};
};

// Makes the timers run on `clock` (nullptr: the steady clock). Timers set
// before keep their remaining time.
void SetClock(std::shared_ptr<Clock> clock);
// Installs and returns a new ManualClock.
std::shared_ptr<ManualClock> UseManualClock();

}  // namespace crest::win
