#include "thread_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <atomic>
#include <thread>
#include <unordered_map>
#include <vector>

#include "dispatch.h"

namespace crest::win::detail {
namespace {

// How long a waiting thread looks for work before it sleeps. A sender
// answered by a short handler on another core, or a loop handed its next
// message at once, then never pays for a sleep and a wake-up (tens of
// microseconds on a busy machine); a thread with nothing to do spends this
// much at most before sleeping.
constexpr auto kSpinBudget = std::chrono::microseconds(20);
constexpr auto kPauseOnly = std::chrono::microseconds(2);

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

QEvent::Type WakeEventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The event that wakes a thread inside its Qt loop. Qt deletes the events it
// delivers; their memory goes back to a small free list, so waking a thread
// allocates nothing once the list is warm.
class WakeEvent final : public QEvent {
  public:
    WakeEvent() : QEvent(WakeEventType()) {}
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
};

struct WakeEventPool {
    static constexpr std::size_t kKept = 64;
    std::mutex mutex;  // guards blocks
    std::vector<void*> blocks;
};

WakeEventPool& ThePool() {
    static auto* pool = new WakeEventPool;  // never destroyed: events may outlive statics
    return *pool;
}

void* WakeEvent::operator new(std::size_t size) {
    if (size == sizeof(WakeEvent)) {
        WakeEventPool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (!pool.blocks.empty()) {
            void* block = pool.blocks.back();
            pool.blocks.pop_back();
            return block;
        }
    }
    return ::operator new(size);
}

void WakeEvent::operator delete(void* block) {
    if (block == nullptr) return;
    WakeEventPool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (pool.blocks.size() < WakeEventPool::kKept) {
            pool.blocks.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

// Lives on the queue's thread; the Qt loop hands it the wake events.
class QueuePump final : public QObject {
  public:
    explicit QueuePump(ThreadQueue* queue) : queue_(queue) {}
    bool event(QEvent* e) override {
        if (e->type() != WakeEventType()) return QObject::event(e);
        queue_->OnQtWake();
        return true;
    }

  private:
    ThreadQueue* queue_;
};

// Every live queue by thread id. Never destroyed: queues of threads that end
// after static destruction still unregister safely.
struct Registry {
    std::mutex mutex;  // guards queues
    std::unordered_map<ThreadId, std::shared_ptr<ThreadQueue>> queues;
};

Registry& TheRegistry() {
    static auto* registry = new Registry;
    return *registry;
}

std::atomic<ThreadId> g_next_thread_id{1};

// Owns the calling thread's queue; its destruction at thread exit closes it.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (!queue) return;
        {
            Registry& registry = TheRegistry();
            std::lock_guard lock(registry.mutex);
            registry.queues.erase(queue->id());
        }
        ForgetThread(queue->id());
        queue->Close();
    }
};

thread_local QueueHolder t_holder;

}  // namespace

ThreadQueue::ThreadQueue(ThreadId id) : id_(id), qthread_(QThread::currentThread()) {
    pump_ = new QueuePump(this);
}

ThreadQueue::~ThreadQueue() { delete pump_; }

bool ThreadQueue::Post(QueueItem& item) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    posted_.push_back(std::move(item));
    WakeLocked(false);
    return true;
}

bool ThreadQueue::PostSent(SentCall& call) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    call.next = nullptr;
    if (sent_tail_ != nullptr) {
        sent_tail_->next = &call;
    } else {
        sent_head_ = &call;
    }
    sent_tail_ = &call;
    sent_count_.fetch_add(1);
    WakeLocked(true);
    return true;
}

void ThreadQueue::Reply(SentCall& call, std::optional<Lresult> result) {
    // Under this queue's mutex: the queue's thread closes it under the same
    // mutex before the queue goes, so the queue outlives this answer even
    // when its thread, seeing `done`, returns and ends at once.
    std::lock_guard lock(mutex_);
    call.result = result;
    call.done.store(true, std::memory_order_release);
    if (sleeping_) cv_.notify_one();
}

bool ThreadQueue::ServeOneSent() {
    SentCall* call = nullptr;
    {
        std::lock_guard lock(mutex_);
        call = sent_head_;
        if (call == nullptr) return false;
        sent_head_ = call->next;
        if (sent_head_ == nullptr) sent_tail_ = nullptr;
        sent_count_.fetch_sub(1);
        // A nested loop started by this call's handler must still see the rest.
        if (sent_head_ != nullptr || !posted_.empty()) QtWakeLocked();
    }
    ++served_sent_;
    Message message(call->hwnd, call->id, call->wparam, call->lparam);
    message.borrowed = call->borrowed;
    std::optional<Lresult> result;
    try {
        result = CallProc(message);
    } catch (...) {
        // The sender gets "no result" rather than waiting for good.
        call->reply_to->Reply(*call, std::nullopt);
        throw;
    }
    call->reply_to->Reply(*call, result);
    return true;
}

std::optional<QueueItem> ThreadQueue::TakePosted() {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return std::nullopt;
    QueueItem item = std::move(posted_.front());
    posted_.pop_front();
    // A nested loop started by this item's handler must still see the rest.
    if (!posted_.empty() || sent_head_ != nullptr) QtWakeLocked();
    return item;
}

std::optional<int> ThreadQueue::TakeQuit() {
    std::lock_guard lock(mutex_);
    std::optional<int> quit = quit_;
    quit_.reset();
    return quit;
}

void ThreadQueue::SetQuit(int exit_code) {
    std::lock_guard lock(mutex_);
    quit_ = exit_code;
    changes_.fetch_add(1, std::memory_order_release);
    if (sleeping_) cv_.notify_one();
}

template <class Ready>
bool ThreadQueue::Spin(Ready ready) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            CpuRelax();
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent >= kSpinBudget) return ready();
        // Past the first microseconds, let a thread that waits for this core
        // run: it may be the very thread this one waits for.
        if (spent >= kPauseOnly) std::this_thread::yield();
    }
}

void ThreadQueue::Wait(bool posted, std::optional<std::chrono::steady_clock::time_point> deadline) {
    auto ready = [&] {
        return closed_ || sent_head_ != nullptr ||
               (posted && (!posted_.empty() || quit_.has_value()));
    };
    const std::uint32_t seen = changes_.load(std::memory_order_acquire);
    {
        std::lock_guard lock(mutex_);
        if (ready()) return;
        waiting_.store(posted ? kWaitingAny : kWaitingSent);
    }
    if (!Spin([&] { return changes_.load(std::memory_order_acquire) != seen; })) {
        std::unique_lock lock(mutex_);
        sleeping_ = true;
        if (deadline) {
            cv_.wait_until(lock, *deadline, ready);
        } else {
            cv_.wait(lock, ready);
        }
        sleeping_ = false;
    }
    EndWait();
}

std::optional<Lresult> ThreadQueue::AwaitReply(SentCall& call) {
    for (;;) {
        const std::uint32_t seen = changes_.load(std::memory_order_acquire);
        waiting_.store(kWaitingSent);
        const bool moved = Spin([&] {
            return call.done.load(std::memory_order_acquire) ||
                   changes_.load(std::memory_order_acquire) != seen;
        });
        if (!moved) {
            std::unique_lock lock(mutex_);
            sleeping_ = true;
            cv_.wait(lock, [&] {
                return call.done.load(std::memory_order_relaxed) || sent_head_ != nullptr;
            });
            sleeping_ = false;
        }
        EndWait();
        if (call.done.load(std::memory_order_acquire)) return call.result;
        // Serve what was sent to this thread meanwhile: its sender may be the
        // very thread this one waits for.
        while (!call.done.load(std::memory_order_acquire) && ServeOneSent()) {
        }
        if (call.done.load(std::memory_order_acquire)) return call.result;
    }
}

void ThreadQueue::EndWait() {
    // Pairs with WakeLocked: either the waker saw that this thread no longer
    // waits and woke its Qt loop, or this thread sees the call it left.
    waiting_.store(kNotWaiting);
    if (sent_count_.load() == 0) return;
    std::lock_guard lock(mutex_);
    if (sent_head_ != nullptr) QtWakeLocked();
}

void ThreadQueue::EnsureQtWake() {
    std::lock_guard lock(mutex_);
    if (!posted_.empty() || sent_head_ != nullptr) QtWakeLocked();
}

void ThreadQueue::OnQtWake() {
    {
        std::lock_guard lock(mutex_);
        wake_pending_ = false;
    }
    // A thread that is sent a call is often sent the next one at once (a
    // sender in a loop): it serves them here a little longer before going
    // back to Qt, whose wake-up costs far more than the call.
    for (;;) {
        const std::uint64_t served = served_sent_;
        DrainQueue(*this);
        if (served_sent_ == served || !LingerForSent()) return;
    }
}

bool ThreadQueue::LingerForSent() {
    waiting_.store(kWaitingSent);
    const bool arrived = Spin([&] { return sent_count_.load(std::memory_order_acquire) > 0; });
    EndWait();
    return arrived;
}

void ThreadQueue::Close() {
    std::deque<QueueItem> posted;
    SentCall* sent = nullptr;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        posted.swap(posted_);
        sent = sent_head_;
        sent_head_ = sent_tail_ = nullptr;
        sent_count_.store(0);
    }
    while (sent != nullptr) {
        SentCall* next = sent->next;  // the call may go once answered
        sent->reply_to->Reply(*sent, std::nullopt);
        sent = next;
    }
    posted.clear();  // frees the payloads of messages nobody will take
    delete pump_;
    pump_ = nullptr;
}

void ThreadQueue::WakeLocked(bool sent_call) {
    changes_.fetch_add(1);
    const int waiting = waiting_.load();
    if (waiting == kWaitingAny || (sent_call && waiting == kWaitingSent)) {
        // The thread's own loop takes this work: wake it there if it sleeps.
        if (sleeping_) cv_.notify_one();
        return;
    }
    QtWakeLocked();
}

void ThreadQueue::QtWakeLocked() {
    if (pump_ == nullptr || wake_pending_ || QCoreApplication::instance() == nullptr) return;
    if (qthread_ == nullptr || qthread_->eventDispatcher() == nullptr) return;
    wake_pending_ = true;
    QCoreApplication::postEvent(pump_, new WakeEvent);
}

const std::shared_ptr<ThreadQueue>& CurrentQueue() {
    if (!t_holder.queue) {
        auto queue = std::make_shared<ThreadQueue>(g_next_thread_id.fetch_add(1));
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        registry.queues.emplace(queue->id(), queue);
        t_holder.queue = queue;
    }
    return t_holder.queue;
}

std::shared_ptr<ThreadQueue> FindQueue(ThreadId id) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.queues.find(id);
    return it == registry.queues.end() ? nullptr : it->second;
}

}  // namespace crest::win::detail
