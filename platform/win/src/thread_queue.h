#pragma once
// The message queue of one thread: posted messages and internal tasks in one
// FIFO, messages sent from other threads in another, a quit flag, and the
// wake-up of whoever runs the thread's loop.
//
// A thread waits in one of two ways. In the layer's own loops (GetMessage, a
// sender waiting for its reply) it spins briefly and then sleeps on the
// queue's condition variable; whoever queues work for it wakes it there. In
// a Qt event loop it is woken through Qt: one wake event at a time is on its
// way, and only while the thread is not waiting in the layer's own loop for
// that kind of work.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/win/message.h"
#include "platform/win/payload.h"
#include "platform/win/types.h"

class QObject;
class QThread;

namespace crest::win::detail {

struct MessageAccess {
    static std::uint64_t TimerSerial(const Message& m) { return m.timer_serial_; }
    static void SetTimerSerial(Message& m, std::uint64_t serial) { m.timer_serial_ = serial; }
};

class ThreadQueue;

// A message sent from one thread to a window of another. It lives on the
// sender's stack: the sender waits until the call is answered (by the
// receiver, or by the receiver's thread ending), and nothing touches the
// call after answering it.
struct SentCall {
    Hwnd hwnd = 0;
    MessageId id = 0;
    Wparam wparam = 0;
    Lparam lparam = 0;
    Payload* borrowed = nullptr;
    ThreadQueue* reply_to = nullptr;  // the sender's queue
    SentCall* next = nullptr;         // guarded by the receiving queue's mutex
    std::optional<Lresult> result;    // written before `done`
    std::atomic<bool> done{false};
};

using Task = std::function<void()>;
using QueueItem = std::variant<Message, Task>;

class ThreadQueue {
  public:
    explicit ThreadQueue(ThreadId id);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    ThreadId id() const { return id_; }

    // Any thread. False when the queue has closed; `item` is then untouched,
    // so its payload goes back to the sender.
    bool Post(QueueItem& item);
    // Any thread. False when the queue has closed.
    bool PostSent(SentCall& call);
    // Any thread: answers a call whose reply_to is this queue.
    void Reply(SentCall& call, std::optional<Lresult> result);

    // The owning thread only, from here on.
    // Serves the first call sent to this thread; false when there was none.
    bool ServeOneSent();
    // Takes the first posted item, if any.
    std::optional<QueueItem> TakePosted();
    // Takes a pending quit request, if any.
    std::optional<int> TakeQuit();
    void SetQuit(int exit_code);
    // Waits until a sent call arrives, or (with `posted`) a posted item or a
    // quit, or the deadline passes.
    void Wait(bool posted, std::optional<std::chrono::steady_clock::time_point> deadline);
    // Waits for the answer to `call`, serving calls sent to this thread.
    std::optional<Lresult> AwaitReply(SentCall& call);
    // Makes sure the Qt loop (if the thread has one) looks at the queue.
    void EnsureQtWake();
    // Called by the pump when its wake event arrives.
    void OnQtWake();
    // At thread exit: refuses further posts, fails waiting senders, frees
    // what is queued.
    void Close();

    // Handler of thread messages; touched by the owning thread only.
    std::function<void(Message&)> thread_handler;

  private:
    // What the owning thread waits for in the layer's own loop, if anything.
    enum Waiting : int { kNotWaiting, kWaitingSent, kWaitingAny };

    // Spins until `ready` or the spin budget is spent; true when ready.
    template <class Ready>
    static bool Spin(Ready ready);
    // Inside the Qt loop, after serving sent calls: spins for the next one;
    // true when one came.
    bool LingerForSent();
    // Ends a wait in the layer's own loop. Sent calls that came meanwhile
    // and are left for the thread's Qt loop need a Qt wake.
    void EndWait();
    // Tells the owning thread that work of this kind has arrived.
    void WakeLocked(bool sent_call);
    void QtWakeLocked();

    const ThreadId id_;
    std::uint64_t served_sent_ = 0;  // calls served so far; the owning thread only
    QThread* qthread_;               // the Qt thread object of the owning thread
    QObject* pump_ = nullptr;        // lives on the owning thread; deleted by Close

    std::mutex mutex_;  // guards everything below but the atomics
    std::condition_variable cv_;
    std::deque<QueueItem> posted_;
    SentCall* sent_head_ = nullptr;
    SentCall* sent_tail_ = nullptr;
    std::optional<int> quit_;
    bool closed_ = false;
    bool sleeping_ = false;      // the owning thread sleeps on cv_
    bool wake_pending_ = false;  // a Qt wake event is on its way
    // Read without the mutex: by the owning thread as it spins, and (with
    // waiting_ set by that thread) to decide whether it needs a Qt wake.
    std::atomic<std::uint32_t> changes_{0};  // bumped under the mutex when work arrives
    std::atomic<int> sent_count_{0};         // calls in the sent list
    std::atomic<int> waiting_{kNotWaiting};  // set by the owning thread
};

// The calling thread's queue, made on first use.
const std::shared_ptr<ThreadQueue>& CurrentQueue();
// The queue of a live thread of this process, or nullptr.
std::shared_ptr<ThreadQueue> FindQueue(ThreadId id);

}  // namespace crest::win::detail
