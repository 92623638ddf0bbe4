#pragma once
// Every timer of the process, on the clock the layer was given. Due timers
// post a tick into their thread's queue; the tick is checked again when it is
// taken from the queue, so a killed timer's tick is dropped.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/win/clock.h"
#include "platform/win/timer.h"
#include "thread_queue.h"

namespace crest::win {

class TimerService {
  public:
    static TimerService& Instance();
    // The service if a timer was ever set, else nullptr (nothing to stop).
    static TimerService* IfStarted();

    TimerId Set(Hwnd hwnd, TimerId id, std::chrono::milliseconds period, TimerProc proc,
                const std::shared_ptr<detail::ThreadQueue>& queue, ThreadId thread);
    bool Kill(Hwnd hwnd, TimerId id, ThreadId thread);
    void KillWindow(Hwnd hwnd);
    void KillThread(ThreadId thread);

    // When a tick is taken from a queue: false when its timer is gone;
    // otherwise the timer may queue its next tick.
    bool TakeTick(std::uint64_t serial);
    // When a tick is delivered: the timer's callback (an empty function for a
    // timer without one) and the time of the tick; empty when it is gone.
    std::optional<TimerProc> TickProc(std::uint64_t serial, std::chrono::milliseconds* when);

    void SetClock(std::shared_ptr<Clock> clock);
    void Advance(ManualClock& clock, std::chrono::milliseconds by);

  private:
    struct Timer {
        Hwnd hwnd = 0;
        TimerId id = 0;
        ThreadId thread = 0;  // for thread timers
        std::chrono::milliseconds period{0};
        std::chrono::milliseconds due{0};
        std::chrono::milliseconds fired{0};
        TimerProc proc;
        std::weak_ptr<detail::ThreadQueue> queue;
        bool waiting = false;  // a tick sits in the queue
    };

    TimerService();
    // Posts the ticks due at `now`, earliest first. mutex_ held.
    void FireDueLocked(std::chrono::milliseconds now);
    std::optional<std::chrono::milliseconds> NextDueLocked() const;
    void Run();

    std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    std::shared_ptr<Clock> clock_;
    std::map<std::uint64_t, Timer> timers_;  // by serial: order of setting
    std::uint64_t next_serial_ = 1;
    TimerId next_thread_timer_id_ = 1;
    std::thread worker_;
};

}  // namespace crest::win
