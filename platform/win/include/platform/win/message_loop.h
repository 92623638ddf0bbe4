#pragma once
// Thread message queues, for threads that run their own loop.
//
// Every thread that uses the layer has one queue, made on first use. A
// thread with a Qt event loop needs nothing more: its loop delivers posted
// and sent messages. A worker without a Qt loop runs a queue loop:
//
//   ThreadId id = CurrentThreadId();   // hand this to those who post to us
//   Message m;
//   while (GetMessage(m)) {
//       if (m.hwnd == 0) HandleThreadMessage(m); else DispatchMessage(m);
//   }

#include <chrono>
#include <functional>

#include "platform/win/message.h"
#include "platform/win/types.h"

namespace crest::win {

// The calling thread's id; makes its queue, so posts to it succeed from now.
ThreadId CurrentThreadId();

// Waits for the next posted message of the calling thread and moves it into
// `out`, serving sent messages while it waits. False when it took a quit
// message (PostQuitMessage, or a posted kWmQuit); `out` then has id kWmQuit
// and the exit code in wparam.
bool GetMessage(Message& out);
// Takes the next posted message without waiting (serving sent messages
// first); a pending quit comes as kWmQuit. False when there is none.
bool PeekMessage(Message& out);
// Delivers a message taken by GetMessage/PeekMessage: a window message to its
// proc, a timer tick to its callback, a thread message to the thread's
// handler (SetThreadMessageHandler) if it has one. Returns the proc's result.
Lresult DispatchMessage(Message& message);
// Makes the calling thread's GetMessage return false once its queue is empty.
void PostQuitMessage(int exit_code);

// Delivers everything already queued for the calling thread without waiting
// (thread messages go to its handler). Returns how many were delivered.
int ProcessPendingMessages();

// Handler for thread messages (hwnd 0) delivered by the calling thread's Qt
// loop, modal loops or DispatchMessage. Without one they are dropped (their
// payload freed). Pass an empty function to remove it.
void SetThreadMessageHandler(std::function<void(Message&)> handler);

// Waits until `done()` is true or the time-out passes, serving messages sent
// to the calling thread meanwhile (posted ones stay queued). For a thread
// that waits for a worker which may be sending to it. False on time-out.
bool WaitServingSentMessages(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace crest::win
