/*
 * Supplies calendar times from the system or from a value that can be set while other threads read
 * it.
 */
#include "common/log/clock.h"

#include <chrono>
#include <ctime>

namespace crest::log {

LocalTime SystemClock::Now() const {
    // One reading feeds both the seconds and the milliseconds, so they cannot come from different
    // moments.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm tm{};
    localtime_r(&seconds, &tm);
    LocalTime t;
    // tm counts years from 1900 and months from 0: 124 and 2 mean March 2024.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    // The remainder is negative before 1970; -250 becomes 750.
    t.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return t;
}

LocalTime FixedClock::Now() const {
    std::lock_guard lock(mutex_);
    return time_;
}

void FixedClock::Set(LocalTime time) {
    std::lock_guard lock(mutex_);
    time_ = time;
}

std::shared_ptr<const Clock> DefaultClock() {
    static const auto clock = std::make_shared<const SystemClock>();
    return clock;
}

}  // namespace crest::log
