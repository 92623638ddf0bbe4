#include "common/dialogs/waiting_ticket.h"

#include "platform/win/messaging.h"
#include "waiting_box_state.h"

namespace crest::dialogs {

namespace detail {

void CloseWaitingBox(WaitingBoxState& state) {
    win::Hwnd hwnd = 0;
    {
        std::lock_guard lock(state.mutex);
        if (state.closed) return;
        state.closed = true;
        hwnd = state.hwnd;
    }
    state.settled_changed.notify_all();
    // The window destroys itself on the close, which also ends its modal loop.
    if (hwnd != 0) win::PostMessage(hwnd, win::kWmClose);
}

}  // namespace detail

WaitingTicket::WaitingTicket(std::shared_ptr<detail::WaitingBoxState> state)
    : state_(std::move(state)) {}

WaitingTicket::~WaitingTicket() { Close(); }

WaitingTicket& WaitingTicket::operator=(WaitingTicket&& other) noexcept {
    if (this != &other) {
        Close();
        state_ = std::move(other.state_);
    }
    return *this;
}

void WaitingTicket::Close() {
    if (state_) detail::CloseWaitingBox(*state_);
}

win::Hwnd WaitingTicket::hwnd() const {
    if (!state_) return 0;
    std::lock_guard lock(state_->mutex);
    return state_->hwnd;
}

bool WaitingTicket::IsClosed() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->closed;
}

}  // namespace crest::dialogs
