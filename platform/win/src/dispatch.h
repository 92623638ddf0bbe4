#pragma once
// Delivery of queued messages to procs, shared by the loops of the layer.

#include <optional>

#include "platform/win/message.h"
#include "platform/win/types.h"
#include "thread_queue.h"

namespace crest::win::detail {

enum class Step { kMessage, kIdle, kQuit };

// Serves sent calls and runs internal tasks until the next posted message of
// the queue (moved into `out`), an empty queue, or, with `honour_quit`, a
// pending quit (out then is the quit message). The owning thread only.
Step NextPosted(ThreadQueue& queue, Message& out, bool honour_quit);

// Delivers everything queued now; returns how many messages were delivered.
int DrainQueue(ThreadQueue& queue);

// Runs the proc of a window of the calling thread; empty when there is none.
std::optional<Lresult> CallProc(Message& message);

// Runs `task` on the window's thread: at once when that is the calling
// thread, else posted. False when the window or its thread is gone.
bool RunOnWindowThread(Hwnd hwnd, Task task);

// What goes with a thread when it ends: its windows and timers.
void ForgetThread(ThreadId id);

}  // namespace crest::win::detail
