/*
 * Moves messages from the calling thread's queue to their receivers. NextPosted is the common
 * source: GetMessage blocks around it, PeekMessage tries it once, and DrainQueue repeats it until
 * the queue is idle. DispatchMessage then picks the receiver: a timer callback, the window's proc
 * or the thread handler. WaitServingSentMessages does not use NextPosted, so posted messages stay
 * queued while it waits.
 */
#include "platform/win/message_loop.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "dispatch.h"
#include "thread_queue.h"
#include "timer_service.h"

namespace crest::win {

using detail::MessageAccess;
using detail::Step;

namespace detail {

// Sent calls go ahead of each posted item, and a quit is looked at only when no posted item is
// left, so messages queued before PostQuitMessage are still delivered.
Step NextPosted(ThreadQueue& queue, Message& out, bool honour_quit) {
    for (;;) {
        if (queue.ServeOneSent()) continue;
        std::optional<QueueItem> item = queue.TakePosted();
        if (item) {
            if (auto* task = std::get_if<Task>(&*item)) {
                (*task)();
                continue;
            }
            Message& message = std::get<Message>(*item);
            const std::uint64_t serial = MessageAccess::TimerSerial(message);
            // Serial 0 marks a message that is no timer tick. A tick that TakeTick turns down is
            // dropped here and the loop goes on to the next item.
            if (serial != 0 && !TimerService::Instance().TakeTick(serial)) continue;
            out = std::move(message);
            return Step::kMessage;
        }
        if (honour_quit) {
            if (auto code = queue.TakeQuit()) {
                out = Message(0, kWmQuit, static_cast<Wparam>(*code));
                return Step::kQuit;
            }
        }
        return Step::kIdle;
    }
}

int DrainQueue(ThreadQueue& queue) {
    int delivered = 0;
    Message message;
    // With honour_quit false, a pending quit stays in the queue for a later GetMessage.
    while (NextPosted(queue, message, false) == Step::kMessage) {
        DispatchMessage(message);
        message = Message();  // frees the payload the handler left
        ++delivered;
    }
    return delivered;
}

}  // namespace detail

ThreadId CurrentThreadId() { return detail::CurrentQueue()->id(); }

bool GetMessage(Message& out) {
    auto queue = detail::CurrentQueue();
    for (;;) {
        switch (detail::NextPosted(*queue, out, true)) {
            case Step::kMessage:
                return out.id != kWmQuit;
            case Step::kQuit:
                return false;
            case Step::kIdle:
                queue->Wait(true, std::nullopt);
                break;
        }
    }
}

bool PeekMessage(Message& out) {
    // Also true for a quit, which is taken from the queue, so the caller has to check out.id for
    // kWmQuit.
    return detail::NextPosted(*detail::CurrentQueue(), out, true) != Step::kIdle;
}

Lresult DispatchMessage(Message& message) {
    if (const std::uint64_t serial = MessageAccess::TimerSerial(message); serial != 0) {
        std::chrono::milliseconds when{0};
        auto proc = TimerService::Instance().TickProc(serial, &when);
        // No value drops the tick. An empty callback falls through, so the tick is delivered like
        // an ordinary message.
        if (!proc) return 0;
        if (*proc) {
            (*proc)(message.hwnd, static_cast<TimerId>(message.wparam), when);
            return 0;
        }
    }
    if (message.hwnd != 0) return detail::CallProc(message).value_or(0);
    auto queue = detail::CurrentQueue();
    if (queue->thread_handler) {
        auto handler = queue->thread_handler;  // it may replace itself while it runs
        handler(message);
    } else {
        spdlog::debug("win: thread message {} dropped: thread {} has no handler", message.id,
                      queue->id());
    }
    return 0;
}

void PostQuitMessage(int exit_code) { detail::CurrentQueue()->SetQuit(exit_code); }

int ProcessPendingMessages() { return detail::DrainQueue(*detail::CurrentQueue()); }

void SetThreadMessageHandler(std::function<void(Message&)> handler) {
    detail::CurrentQueue()->thread_handler = std::move(handler);
}

bool WaitServingSentMessages(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + timeout;
    auto queue = detail::CurrentQueue();
    for (;;) {
        while (queue->ServeOneSent()) {
        }
        // Tested before the deadline, so even a timeout of 0 serves waiting sent calls and asks
        // `done` once.
        if (done()) return true;
        const auto now = Steady::now();
        if (now >= deadline) return false;
        // `done` may change without telling us: look again every few ms.
        queue->Wait(false, std::min(deadline, now + std::chrono::milliseconds(5)));
    }
}

}  // namespace crest::win
