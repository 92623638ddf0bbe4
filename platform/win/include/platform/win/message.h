#pragma once
// One message as a window procedure or a queue loop sees it.

#include <cstdint>
#include <memory>

#include "platform/win/payload.h"
#include "platform/win/types.h"

namespace crest::win {

namespace detail {
struct MessageAccess;
}

class Message {
  public:
    Message() = default;
    Message(Hwnd h, MessageId i, Wparam w = 0, Lparam l = 0)
        : hwnd(h), id(i), wparam(w), lparam(l) {}
    Message(Message&&) noexcept = default;
    Message& operator=(Message&&) noexcept = default;

    Hwnd hwnd = 0;  // 0 for a thread message
    MessageId id = 0;
    Wparam wparam = 0;
    Lparam lparam = 0;
    // Heap data of a posted message, owned by the receiver. The layer frees it
    // after the handler returns unless the handler took it (TakePayload).
    std::unique_ptr<Payload> payload;
    // Data of the sender of a sent message; valid during the call only, and
    // still the sender's. nullptr for posted messages.
    Payload* borrowed = nullptr;

    // The posted payload or the borrowed data as T, nullptr when absent or of
    // another type (see PayloadAs).
    template <class T>
    T* Data() const {
        if (payload) return PayloadAs<T>(payload.get());
        return PayloadAs<T>(borrowed);
    }
    // Keeps a posted payload beyond the handler, e.g. to forward it with
    // another PostMessage.
    std::unique_ptr<Payload> TakePayload() { return std::move(payload); }

  private:
    friend struct detail::MessageAccess;
    std::uint64_t timer_serial_ = 0;  // nonzero for the tick of a timer
};

}  // namespace crest::win
