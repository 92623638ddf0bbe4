#pragma once
// Posting and sending numbered messages to windows and threads.
//
// Posted messages are queued on the receiving thread and delivered in the
// order they were posted (per receiving thread): by that thread's Qt event
// loop, or by its queue loop (GetMessage) when it has none. Sent messages
// run the receiver's proc on its thread while the sender waits; a waiting
// sender serves messages sent to its own thread meanwhile, so two threads
// sending to each other do not deadlock.
//
// Only integers cross processes: a post to a window of another process (by a
// handle from its command line, or found by title) carries id, wparam and
// lparam; a payload never leaves its process.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/win/message.h"
#include "platform/win/payload.h"
#include "platform/win/types.h"

namespace crest::win {

struct PostResult {
    bool ok = false;
    // The payload handed back when the post failed; the sender owns it again
    // (it is freed with the result unless moved out). Empty on success.
    std::unique_ptr<Payload> payload;
    explicit operator bool() const { return ok; }
};

// Queues a message for a window of this or another process, or for
// kHwndBroadcast. Fails (and hands the payload back) for a window that is
// gone, a thread that ended, or a payload addressed outside this process.
PostResult PostMessage(Hwnd hwnd, MessageId id, Wparam wparam = 0, Lparam lparam = 0,
                       std::unique_ptr<Payload> payload = nullptr);

// Queues a thread message (hwnd 0) for a thread of this process. Fails for a
// thread id that has no queue (never made one, or ended).
PostResult PostThreadMessage(ThreadId thread, MessageId id, Wparam wparam = 0, Lparam lparam = 0,
                             std::unique_ptr<Payload> payload = nullptr);

// Runs the proc of a window of this process with the message and returns its
// result; `borrowed` (and whatever lparam points to) stays the sender's. From
// another thread it waits for the receiver's thread, serving messages sent to
// the calling thread meanwhile. Empty when there is no such window, the
// window is in another process, or it went away before handling the message.
std::optional<Lresult> SendMessage(Hwnd hwnd, MessageId id, Wparam wparam = 0, Lparam lparam = 0,
                                   Payload* borrowed = nullptr);

// The number RegisterWindowMessage gives a name: the same in every process of
// the suite (derived from the name, case-insensitively, without a server),
// in [kWmRegisteredFirst, kWmRegisteredLast]. 0 for an empty name.
MessageId RegisterWindowMessage(std::string_view name);

}  // namespace crest::win
