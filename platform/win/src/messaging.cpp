/*
 * Routes messages to a window, a thread or the whole suite. Posting picks its path by handle: the
 * broadcast value, a window of this process through its thread's queue, or another process through
 * PeerLink, which gets integers only. Sending stays within this process: a direct proc call on the
 * window's own thread, otherwise a call queued to the other thread while the caller waits for the
 * reply. A failed post hands its payload back in the PostResult.
 */
#include "platform/win/messaging.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include "dispatch.h"
#include "peer_directory.h"
#include "peer_link.h"
#include "platform/win/window.h"
#include "thread_queue.h"
#include "window_table.h"

namespace crest::win {
namespace {

using detail::QueueItem;

PostResult Failed(std::unique_ptr<Payload> payload) { return {false, std::move(payload)}; }

// Queues a message; on failure the payload comes back out of the item.
PostResult Enqueue(detail::ThreadQueue* queue, Message message) {
    if (queue == nullptr) return Failed(std::move(message.payload));
    QueueItem item = std::move(message);
    if (queue->Post(item)) return {true, nullptr};
    return Failed(std::move(std::get<Message>(item).payload));
}

PostResult PostToPeer(Hwnd hwnd, MessageId id, Wparam wparam, Lparam lparam,
                      std::unique_ptr<Payload> payload) {
    if (payload) {
        spdlog::warn(
            "win: message {} to window {} of another process refused: its payload "
            "cannot leave this process",
            id, hwnd);
        return Failed(std::move(payload));
    }
    const int pid = ProcessOfWindow(hwnd);
    bool listed = false;
    // The peer's published table decides whether the window exists, so a window the peer has not
    // published yet is refused too.
    for (const WindowInfo& w : detail::ReadPeerTable(pid)) listed = listed || w.hwnd == hwnd;
    if (!listed) return Failed(nullptr);
    const bool sent =
        detail::PeerLink::Instance().Send(pid, {detail::WireKind::kPost, hwnd, id, wparam, lparam});
    return {sent, nullptr};
}

PostResult Broadcast(MessageId id, Wparam wparam, Lparam lparam, std::unique_ptr<Payload> payload) {
    if (payload) {
        spdlog::warn("win: broadcast {} refused: a broadcast carries no payload", id);
        return Failed(std::move(payload));
    }
    for (const WindowInfo& w : detail::WindowTable::Instance().TopLevel()) {
        PostMessage(w.hwnd, id, wparam, lparam);
    }
    for (int pid : detail::LivePeers()) {
        // Each process gets one wire message. Its handle is 0 because a broadcast names no single
        // window.
        detail::PeerLink::Instance().Send(pid,
                                          {detail::WireKind::kBroadcast, 0, id, wparam, lparam});
    }
    // Reports success even when no window or peer took the message: the results of the single
    // posts are ignored.
    return {true, nullptr};
}

}  // namespace

PostResult PostMessage(Hwnd hwnd, MessageId id, Wparam wparam, Lparam lparam,
                       std::unique_ptr<Payload> payload) {
    if (hwnd == kHwndBroadcast) return Broadcast(id, wparam, lparam, std::move(payload));
    if (hwnd == 0) return Failed(std::move(payload));
    if (ProcessOfWindow(hwnd) != getpid()) {
        return PostToPeer(hwnd, id, wparam, lparam, std::move(payload));
    }
    Message message(hwnd, id, wparam, lparam);
    message.payload = std::move(payload);
    // A null queue means there is no such window; Enqueue turns that into a failure that returns
    // the payload.
    auto queue = detail::WindowTable::Instance().QueueOf(hwnd);
    return Enqueue(queue.get(), std::move(message));
}

PostResult PostThreadMessage(ThreadId thread, MessageId id, Wparam wparam, Lparam lparam,
                             std::unique_ptr<Payload> payload) {
    // With handle 0, DispatchMessage gives the message to the thread's handler instead of a
    // window's proc.
    Message message(0, id, wparam, lparam);
    message.payload = std::move(payload);
    auto queue = detail::FindQueue(thread);
    return Enqueue(queue.get(), std::move(message));
}

// An empty result means that no proc answered, which differs from a proc that answered 0.
std::optional<Lresult> SendMessage(Hwnd hwnd, MessageId id, Wparam wparam, Lparam lparam,
                                   Payload* borrowed) {
    if (hwnd == 0 || hwnd == kHwndBroadcast) return std::nullopt;
    if (ProcessOfWindow(hwnd) != getpid()) {
        spdlog::warn("win: message {} cannot be sent to window {} of another process; post it", id,
                     hwnd);
        return std::nullopt;
    }
    auto target = detail::WindowTable::Instance().QueueOf(hwnd);
    if (!target) return std::nullopt;
    detail::ThreadQueue& self = *detail::CurrentQueue();
    // On the window's own thread the proc runs right here, ahead of messages already queued.
    if (target.get() == &self) {
        Message message(hwnd, id, wparam, lparam);
        message.borrowed = borrowed;
        return detail::CallProc(message);
    }
    // The call stays on this stack until it is answered; nothing is allocated.
    detail::SentCall call;
    call.hwnd = hwnd;
    call.id = id;
    call.wparam = wparam;
    call.lparam = lparam;
    call.borrowed = borrowed;
    call.reply_to = &self;
    if (!target->PostSent(call)) return std::nullopt;
    // Drops this reference before the wait, so a blocked sender does not keep the target's queue
    // alive.
    target.reset();
    return self.AwaitReply(call);
}

}  // namespace crest::win
