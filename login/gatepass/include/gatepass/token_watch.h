#pragma once
// The token watch: a hidden window per thread ("TimerForm") whose timer
// confirms the token once a minute while a user is logged in. The timer runs
// on the platform clock (crest::win::SetClock), so tests drive it.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/win/message_window.h"

namespace gatepass {

inline constexpr std::chrono::milliseconds kTokenWatchPeriod{60000};
inline constexpr const char* kTokenExpiredMessage = "TokenExpired";

// Posts the registered message "TokenExpired" (both parameters 0) to every
// top-level window of the suite; never waits for a receiver. False when the
// post could not be made (the failure is otherwise ignored).
bool BroadcastTokenExpired();

class TokenWatch {
  public:
    // Called on each tick; answering false stops the watch.
    using Tick = std::function<bool()>;

    explicit TokenWatch(Tick tick, std::chrono::milliseconds period = kTokenWatchPeriod)
        : tick_(std::move(tick)), period_(period) {}
    ~TokenWatch();
    TokenWatch(const TokenWatch&) = delete;
    TokenWatch& operator=(const TokenWatch&) = delete;

    // Both make the hidden window on first use (on the calling thread, which
    // must be the one that owns this object). Starting a running watch and
    // stopping a stopped one change nothing.
    void Start();
    void Stop();
    bool running() const { return running_; }
    crest::win::Hwnd hwnd() const { return window_ ? window_->hwnd() : 0; }

  private:
    static constexpr crest::win::TimerId kTimerId = 1;
    void EnsureWindow();
    crest::win::Lresult OnMessage(crest::win::Message& message);

    Tick tick_;
    std::chrono::milliseconds period_;
    std::unique_ptr<crest::win::MessageWindow> window_;
    bool running_ = false;
};

}  // namespace gatepass
