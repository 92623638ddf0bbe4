/*
 * Turns due timers into tick messages for the threads that own them. Set stores a timer under a
 * fresh serial; a detached worker sleeps in Run until the earliest due time, then FireDueLocked
 * posts a tick carrying that serial to the timer's queue. TakeTick and TickProc later look the
 * serial up again, so a tick whose timer was killed finds nothing. With a manual clock the worker
 * just waits, and Advance fires the ticks on the caller's thread. One mutex guards this state and
 * stays held even while a queue's Post runs.
 */
#include "timer_service.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/thread/named_thread.h"
#include "platform/win/message_loop.h"
#include "platform/win/types.h"
#include "window_table.h"

namespace crest::win {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kMinimumPeriod{10};

std::atomic<TimerService*> g_service{nullptr};

class SteadyClock final : public Clock {
  public:
    milliseconds Now() const override {
        return std::chrono::duration_cast<milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

}  // namespace

TimerService& TimerService::Instance() {
    static auto* service = new TimerService;  // never destroyed: its thread runs until exit
    g_service = service;
    return *service;
}

TimerService* TimerService::IfStarted() { return g_service.load(); }

TimerService::TimerService() : clock_(std::make_shared<SteadyClock>()) {
    worker_ = crest::thread::StartNamed("win-timers", [this] { Run(); });
    worker_.detach();
}

// A timer set again is changed in place and keeps its serial and waiting flag, so a tick already
// queued for it stays valid and TickProc gives it the new proc. A thread timer whose id matches
// nothing gets a fresh id, not the requested one, so callers must keep the returned id.
TimerId TimerService::Set(Hwnd hwnd, TimerId id, milliseconds period, TimerProc proc,
                          const std::shared_ptr<detail::ThreadQueue>& queue, ThreadId thread) {
    std::lock_guard lock(mutex_);
    period = std::max(period, kMinimumPeriod);
    auto same = std::find_if(timers_.begin(), timers_.end(), [&](const auto& entry) {
        const Timer& t = entry.second;
        return id != 0 && t.hwnd == hwnd && t.id == id && (hwnd != 0 || t.thread == thread);
    });
    Timer* timer = nullptr;
    if (same != timers_.end()) {
        timer = &same->second;
    } else {
        // Serials are not reused, so an old tick cannot be mistaken for one of a later timer with
        // the same window and id.
        timer = &timers_[next_serial_++];
        timer->hwnd = hwnd;
        timer->id = hwnd == 0 ? next_thread_timer_id_++ : id;
        timer->thread = thread;
        timer->queue = queue;
    }
    timer->period = period;
    timer->due = clock_->Now() + period;
    timer->proc = std::move(proc);
    changed_.notify_all();
    return timer->id;
}

bool TimerService::Kill(Hwnd hwnd, TimerId id, ThreadId thread) {
    std::lock_guard lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        const Timer& t = it->second;
        if (t.hwnd == hwnd && t.id == id && (hwnd != 0 || t.thread == thread)) {
            timers_.erase(it);
            return true;
        }
    }
    return false;
}

// Must not be given 0, which would erase the thread timers of every thread.
void TimerService::KillWindow(Hwnd hwnd) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [hwnd](const auto& entry) { return entry.second.hwnd == hwnd; });
}

void TimerService::KillThread(ThreadId thread) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [thread](const auto& entry) { return entry.second.thread == thread; });
}

bool TimerService::TakeTick(std::uint64_t serial) {
    std::lock_guard lock(mutex_);
    auto it = timers_.find(serial);
    if (it == timers_.end()) return false;
    it->second.waiting = false;
    return true;
}

// Returns a copy of the proc, so the caller can run it without mutex_ and the callback may set or
// kill timers itself.
std::optional<TimerProc> TimerService::TickProc(std::uint64_t serial, milliseconds* when) {
    std::lock_guard lock(mutex_);
    auto it = timers_.find(serial);
    if (it == timers_.end()) return std::nullopt;
    *when = it->second.fired;
    return it->second.proc;
}

void TimerService::SetClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(mutex_);
    if (!clock) clock = std::make_shared<SteadyClock>();
    const milliseconds old_now = clock_->Now();
    const milliseconds new_now = clock->Now();
    // Keeps each timer's remaining time: due 5300 on an old clock at 5000 becomes 300 on a new
    // clock at 0. An overdue timer becomes due at once.
    for (auto& [serial, timer] : timers_) {
        timer.due = new_now + std::max(timer.due - old_now, milliseconds(0));
    }
    clock_ = std::move(clock);
    changed_.notify_all();
}

// Holds mutex_ for the whole walk, so no tick can be taken in between and each timer queues at
// most one tick per call, however many periods pass.
void TimerService::Advance(ManualClock& clock, milliseconds by) {
    std::lock_guard lock(mutex_);
    const long long target = clock.now_.load() + by.count();
    if (clock_.get() == &clock) {
        // Stop at each due time on the way, so ticks are queued in due order.
        while (auto next = NextDueLocked()) {
            if (static_cast<long long>(next->count()) > target) break;
            clock.now_ = std::max<long long>(clock.now_.load(), next->count());
            FireDueLocked(clock.Now());
        }
    }
    clock.now_ = target;
}

void TimerService::FireDueLocked(milliseconds now) {
    std::vector<std::pair<milliseconds, std::uint64_t>> due;
    for (const auto& [serial, timer] : timers_) {
        if (timer.due <= now) due.emplace_back(timer.due, serial);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, serial] : due) {
        Timer& timer = timers_[serial];
        // Example: period 100, due 1000. Fired at 1030, the next is due at 1100, without drift;
        // fired at 1250, 1100 is past as well, so it is due at 1350 and the missed periods are
        // dropped.
        timer.due += timer.period;
        if (timer.due <= now) timer.due = now + timer.period;
        if (timer.waiting) continue;  // one tick at a time, as the system's timers
        auto queue = timer.queue.lock();
        if (!queue) continue;
        Message tick(timer.hwnd, kWmTimer, timer.id, 0);
        detail::MessageAccess::SetTimerSerial(tick, serial);
        detail::QueueItem item = std::move(tick);
        // Only TakeTick clears waiting, so setting it after a failed post would silence the timer
        // for good.
        if (queue->Post(item)) {
            timer.waiting = true;
            timer.fired = now;
        }
    }
}

std::optional<milliseconds> TimerService::NextDueLocked() const {
    std::optional<milliseconds> next;
    for (const auto& [serial, timer] : timers_) {
        if (!next || timer.due < *next) next = timer.due;
    }
    return next;
}

void TimerService::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto next = NextDueLocked();
        if (!next || clock_->IsManual()) {
            changed_.wait(lock);
            continue;
        }
        const milliseconds now = clock_->Now();
        if (*next > now) {
            // A change to the timers or the clock can end the wait early; the loop then starts
            // over, which also makes spurious wake-ups harmless.
            changed_.wait_for(lock, *next - now);
            continue;
        }
        FireDueLocked(now);
    }
}

void ManualClock::Advance(std::chrono::milliseconds by) {
    TimerService::Instance().Advance(*this, by);
}

void SetClock(std::shared_ptr<Clock> clock) { TimerService::Instance().SetClock(std::move(clock)); }

std::shared_ptr<ManualClock> UseManualClock() {
    auto clock = std::make_shared<ManualClock>();
    SetClock(clock);
    return clock;
}

TimerId SetTimer(Hwnd hwnd, TimerId id, std::chrono::milliseconds period, TimerProc proc) {
    if (hwnd == 0) {
        auto queue = detail::CurrentQueue();
        return TimerService::Instance().Set(0, id, period, std::move(proc), queue, queue->id());
    }
    // 0 is the failure result, so it cannot name a window timer.
    if (id == 0) return 0;
    auto& table = detail::WindowTable::Instance();
    auto info = table.Info(hwnd);
    auto queue = table.QueueOf(hwnd);
    if (!info || !queue) return 0;
    return TimerService::Instance().Set(hwnd, id, period, std::move(proc), queue, info->thread);
}

// A window's timer can be killed from any thread, a thread timer only from its own.
bool KillTimer(Hwnd hwnd, TimerId id) {
    return TimerService::Instance().Kill(hwnd, id, hwnd == 0 ? CurrentThreadId() : 0);
}

}  // namespace crest::win
