#pragma once
// The ticket of one waiting box. Whoever holds it closes exactly that box,
// from any thread, by Close or by letting the ticket go; a close that comes
// before the box has appeared keeps it from appearing at all. Two boxes open
// at once never close each other, although they share one title.

#include <memory>

#include "platform/win/types.h"

namespace crest::dialogs {

namespace detail {
struct WaitingBoxState;
}

class WaitingTicket {
  public:
    WaitingTicket() = default;  // stands for no box
    explicit WaitingTicket(std::shared_ptr<detail::WaitingBoxState> state);
    ~WaitingTicket();
    WaitingTicket(WaitingTicket&& other) noexcept = default;
    // Closes the box this ticket held before taking the other's.
    WaitingTicket& operator=(WaitingTicket&& other) noexcept;
    WaitingTicket(const WaitingTicket&) = delete;
    WaitingTicket& operator=(const WaitingTicket&) = delete;

    // Closes the box (or keeps it from appearing). Safe from any thread and
    // more than once.
    void Close();
    // The box's window; 0 before it appeared, after it went, or for no box.
    win::Hwnd hwnd() const;
    // True once the box was closed, went, or could not be made.
    bool IsClosed() const;

  private:
    std::shared_ptr<detail::WaitingBoxState> state_;
};

}  // namespace crest::dialogs
