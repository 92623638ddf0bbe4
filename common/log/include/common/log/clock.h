#pragma once
// The local date and time the log writers stamp their lines and name their
// files with. Writers take a Clock so tests can fix the date.

#include <memory>
#include <mutex>

namespace crest::log {

// A local calendar time to the millisecond.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
  public:
    LocalTime Now() const override;
};

// A clock that shows what it was set to, for tests.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalTime time) : time_(time) {}
    LocalTime Now() const override;
    void Set(LocalTime time);

  private:
    mutable std::mutex mutex_;  // guards time_
    LocalTime time_;
};

// The process-wide system clock, shared by writers that were given none.
std::shared_ptr<const Clock> DefaultClock();

}  // namespace crest::log
