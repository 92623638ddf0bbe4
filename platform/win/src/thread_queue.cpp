#include "thread_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <atomic>
#include <unordered_map>

#include "dispatch.h"

namespace crest::win::detail {
namespace {

QEvent::Type WakeEventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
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
    WakeLocked();
    return true;
}

bool ThreadQueue::PostSent(const std::shared_ptr<SentCall>& call) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    sent_.push_back(call);
    WakeLocked();
    return true;
}

void ThreadQueue::Reply(SentCall& call, std::optional<Lresult> result) {
    std::lock_guard lock(mutex_);
    call.result = result;
    call.done = true;
    cv_.notify_all();
}

bool ThreadQueue::ServeOneSent() {
    std::shared_ptr<SentCall> call;
    {
        std::lock_guard lock(mutex_);
        if (sent_.empty()) return false;
        call = std::move(sent_.front());
        sent_.pop_front();
        if (!posted_.empty() || !sent_.empty()) WakeLocked();
    }
    std::optional<Lresult> result = call->work();
    call->reply_to->Reply(*call, result);
    return true;
}

std::optional<QueueItem> ThreadQueue::TakePosted() {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) return std::nullopt;
    QueueItem item = std::move(posted_.front());
    posted_.pop_front();
    // A nested loop started by this item's handler must still see the rest.
    if (!posted_.empty() || !sent_.empty()) WakeLocked();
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
    cv_.notify_all();
}

void ThreadQueue::Wait(bool posted, std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    auto ready = [&] {
        return closed_ || !sent_.empty() || (posted && (!posted_.empty() || quit_.has_value()));
    };
    if (deadline) {
        cv_.wait_until(lock, *deadline, ready);
    } else {
        cv_.wait(lock, ready);
    }
}

std::optional<Lresult> ThreadQueue::AwaitReply(SentCall& call) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return call.done || !sent_.empty(); });
            if (call.done) return call.result;
        }
        ServeOneSent();
    }
}

void ThreadQueue::EnsureQtWake() {
    std::lock_guard lock(mutex_);
    if (!posted_.empty() || !sent_.empty()) WakeLocked();
}

void ThreadQueue::OnQtWake() {
    {
        std::lock_guard lock(mutex_);
        wake_pending_ = false;
    }
    DrainQueue(*this);
}

void ThreadQueue::Close() {
    std::deque<QueueItem> posted;
    std::deque<std::shared_ptr<SentCall>> sent;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        posted.swap(posted_);
        sent.swap(sent_);
    }
    for (auto& call : sent) call->reply_to->Reply(*call, std::nullopt);
    posted.clear();  // frees the payloads of messages nobody will take
    delete pump_;
    pump_ = nullptr;
}

void ThreadQueue::WakeLocked() {
    cv_.notify_all();
    if (pump_ == nullptr || wake_pending_ || QCoreApplication::instance() == nullptr) return;
    if (qthread_ == nullptr || qthread_->eventDispatcher() == nullptr) return;
    wake_pending_ = true;
    QCoreApplication::postEvent(pump_, new QEvent(WakeEventType()));
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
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
