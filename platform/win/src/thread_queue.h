#pragma once
// The message queue of one thread: posted messages and internal tasks in one
// FIFO, messages sent from other threads in another, a quit flag, and the
// wake-up of whoever runs the thread's loop (a Qt event loop, through a pump
// object living on the thread, or a queue loop waiting on the condition).

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include "platform/win/message.h"
#include "platform/win/types.h"

class QObject;
class QThread;

namespace crest::win::detail {

struct MessageAccess {
    static std::uint64_t TimerSerial(const Message& m) { return m.timer_serial_; }
    static void SetTimerSerial(Message& m, std::uint64_t serial) { m.timer_serial_ = serial; }
};

class ThreadQueue;

// A call sent from one thread to another; the sender waits for its reply.
struct SentCall {
    std::function<std::optional<Lresult>()> work;  // runs on the receiving thread
    std::shared_ptr<ThreadQueue> reply_to;         // the sender's queue
    bool done = false;                             // guarded by reply_to's mutex
    std::optional<Lresult> result;                 // guarded by reply_to's mutex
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
    bool PostSent(const std::shared_ptr<SentCall>& call);
    // Any thread: completes a call whose reply_to is this queue.
    void Reply(SentCall& call, std::optional<Lresult> result);

    // The owning thread only, from here on.
    // Serves one call sent to this thread; false when there was none.
    bool ServeOneSent();
    // Takes the first posted item, if any.
    std::optional<QueueItem> TakePosted();
    // Takes a pending quit request, if any.
    std::optional<int> TakeQuit();
    void SetQuit(int exit_code);
    // Waits until a sent call arrives, or (with `posted`) a posted item or a
    // quit, or the deadline passes.
    void Wait(bool posted, std::optional<std::chrono::steady_clock::time_point> deadline);
    // Waits for the reply to `call`, serving calls sent to this thread.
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
    void WakeLocked();

    const ThreadId id_;
    QThread* qthread_;         // the Qt thread object of the owning thread
    QObject* pump_ = nullptr;  // lives on the owning thread; deleted by Close

    std::mutex mutex_;  // guards everything below
    std::condition_variable cv_;
    std::deque<QueueItem> posted_;
    std::deque<std::shared_ptr<SentCall>> sent_;
    std::optional<int> quit_;
    bool closed_ = false;
    bool wake_pending_ = false;  // a Qt wake event is on its way
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of a live thread of this process, or nullptr.
std::shared_ptr<ThreadQueue> FindQueue(ThreadId id);

}  // namespace crest::win::detail
