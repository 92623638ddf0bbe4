#include "gatepass/token_watch.h"

#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window_proc.h"

namespace gatepass {

bool BroadcastTokenExpired() {
    crest::win::MessageId id = crest::win::RegisterWindowMessage(kTokenExpiredMessage);
    if (id == 0) return false;
    return crest::win::PostMessage(crest::win::kHwndBroadcast, id, 0, 0).ok;
}

TokenWatch::~TokenWatch() {
    if (window_ && window_->hwnd() != 0) crest::win::KillTimer(window_->hwnd(), kTimerId);
}

void TokenWatch::EnsureWindow() {
    if (window_ && window_->hwnd() != 0) return;
    window_ = std::make_unique<crest::win::MessageWindow>(
        crest::win::WindowSpec::Of("TimerForm", "TimerForm"),
        [this](crest::win::Message& message) { return OnMessage(message); });
}

void TokenWatch::Start() {
    EnsureWindow();
    if (running_ || window_->hwnd() == 0) return;
    running_ = crest::win::SetTimer(window_->hwnd(), kTimerId, period_) != 0;
}

void TokenWatch::Stop() {
    EnsureWindow();
    if (!running_) return;
    crest::win::KillTimer(window_->hwnd(), kTimerId);
    running_ = false;
}

crest::win::Lresult TokenWatch::OnMessage(crest::win::Message& message) {
    if (message.id == crest::win::kWmTimer && message.wparam == kTimerId) {
        if (running_ && !tick_()) Stop();
        return 0;
    }
    return crest::win::DefWindowProc(message);
}

}  // namespace gatepass
