#pragma once
// One log line now and then for what may happen many times a second (a
// connection refused, an accept that failed): the first time at once, then
// at most once a period, saying how many went unlogged meanwhile.

#include <chrono>
#include <cstddef>

namespace crest::comm {

class LogPacer {
  public:
    explicit LogPacer(std::chrono::steady_clock::duration period) : period_(period) {}

    // True when a line is due for this occurrence; `unlogged` then says how
    // many came since the last line without one.
    bool Due(std::chrono::steady_clock::time_point now, std::size_t* unlogged) {
        if (logged_ && now - last_ < period_) {
            ++unlogged_;
            return false;
        }
        *unlogged = unlogged_;
        unlogged_ = 0;
        last_ = now;
        logged_ = true;
        return true;
    }

  private:
    const std::chrono::steady_clock::duration period_;
    std::chrono::steady_clock::time_point last_{};
    std::size_t unlogged_ = 0;
    bool logged_ = false;
};

}  // namespace crest::comm
