/*
 * Receives published messages on one thread and hands them to callbacks on another, with queue_
 * between them so that a slow callback does not hold up the socket. ReceiveLoop gathers the frames
 * of a message and passes pairs to Queue, which stores them and wakes DispatchLoop. Both loops
 * watch running_, which Start sets before the threads begin and Stop clears before joining them.
 */
#include <glog/logging.h>
#include <zmq.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "msgpush/msg_service.h"
#include "platform/thread/named_thread.h"

namespace lectern {
namespace {

// How much of a dropped frame the log shows.
constexpr std::size_t kLoggedFrameBytes = 256;

std::string Shown(const std::string& frame) {
    if (frame.size() <= kLoggedFrameBytes) return frame;
    return frame.substr(0, kLoggedFrameBytes) + "... (" + std::to_string(frame.size()) + " bytes)";
}

}  // namespace

MsgSubscriber::MsgSubscriber(std::string endpoint, std::vector<std::string> topics,
                             SubscriberOptions options)
    : endpoint_(std::move(endpoint)), options_(options) {
    zmq_ = msgpush_detail::ConnectZmq(ZMQ_SUB, endpoint_, [&](void* socket) {
        // ZMQ_MAXMSGSIZE is read as a signed 64-bit value, so the size is converted before its
        // address is passed.
        const auto max_size = static_cast<std::int64_t>(options_.max_message_bytes);
        zmq_setsockopt(socket, ZMQ_MAXMSGSIZE, &max_size, sizeof max_size);
        for (const std::string& topic : topics)
            zmq_setsockopt(socket, ZMQ_SUBSCRIBE, topic.data(), topic.size());
    });
}

MsgSubscriber::~MsgSubscriber() {
    // The receive thread must be joined before the socket is closed, as it polls and reads that
    // socket and ZeroMQ sockets may not be shared between threads.
    Stop();
    msgpush_detail::CloseZmq(zmq_, 0);
}

void MsgSubscriber::SetCallback(Callback callback) {
    if (!callback) return;
    std::lock_guard lock(callbacks_mutex_);
    callbacks_.push_back(std::move(callback));
}

void MsgSubscriber::Start() {
    if (zmq_.socket == nullptr) return;
    std::lock_guard threads(threads_mutex_);
    // A thread stays joinable after its loop has returned, so even when ReceiveLoop ended on an
    // error, Start does nothing until Stop has joined both.
    if (receive_thread_.joinable() || dispatch_thread_.joinable()) return;
    {
        std::lock_guard lock(queue_mutex_);
        // Set before the threads exist; otherwise a loop could find false and return at once.
        running_ = true;
    }
    receive_thread_ = crest::thread::StartNamed("msg-receive", [this] { ReceiveLoop(); });
    dispatch_thread_ = crest::thread::StartNamed("msg-dispatch", [this] { DispatchLoop(); });
}

void MsgSubscriber::Stop() {
    std::lock_guard threads(threads_mutex_);
    {
        std::lock_guard lock(queue_mutex_);
        running_ = false;
    }
    // Nothing wakes this thread; it sees the flag when its current poll ends. Joining it first
    // makes sure that nothing is queued after the clear below.
    if (receive_thread_.joinable()) receive_thread_.join();
    // The flag was changed under queue_mutex_, so the dispatch thread either sees it in its wait
    // condition or is already waiting and gets this wake-up.
    queue_woken_.notify_all();
    if (dispatch_thread_.joinable()) dispatch_thread_.join();
    std::lock_guard lock(queue_mutex_);
    // A later Start must not deliver messages left from the earlier run.
    queue_.clear();
}

bool MsgSubscriber::Running() const {
    std::lock_guard lock(queue_mutex_);
    return running_;
}

void MsgSubscriber::ReceiveLoop() {
    const long poll_ms = static_cast<long>(options_.poll.count());
    while (Running()) {
        zmq_pollitem_t item{zmq_.socket, 0, ZMQ_POLLIN, 0};
        const int ready = zmq_poll(&item, 1, poll_ms);
        if (ready < 0) {
            // A signal only interrupted the poll, so the loop goes back to the flag and polls
            // again.
            if (zmq_errno() == EINTR) continue;
            LOG(ERROR) << "zmq_errno:" << zmq_errno();
            return;
        }
        if (ready == 0) continue;

        // One message: every frame the socket holds for it.
        std::vector<std::string> frames;
        for (;;) {
            zmq_msg_t part;
            zmq_msg_init(&part);
            // ZeroMQ delivers the frames of a message together, so reading without waiting is
            // enough once the first one is there. EAGAIN after a first frame therefore counts as
            // an error.
            if (zmq_msg_recv(&part, zmq_.socket, ZMQ_DONTWAIT) < 0) {
                const int error = zmq_errno();
                zmq_msg_close(&part);
                if (error == EAGAIN && frames.empty()) break;  // woken for nothing
                LOG(ERROR) << "zmq_errno:" << error;
                return;
            }
            // The bytes are copied and the more flag is read before the close, which releases the
            // part.
            frames.emplace_back(static_cast<const char*>(zmq_msg_data(&part)), zmq_msg_size(&part));
            const bool more = zmq_msg_more(&part) != 0;
            zmq_msg_close(&part);
            if (!more) break;
        }
        if (frames.empty()) continue;
        // Judged only after all frames are read, so that none is left to be taken for the start of
        // the next message.
        if (frames.size() != 2) {
            LOG(ERROR) << "msg_v.size:" << frames.size();
            for (const std::string& frame : frames) LOG(ERROR) << Shown(frame);
            continue;
        }
        Queue(tagMsgFrame{std::move(frames[0]), std::move(frames[1])});
    }
}

void MsgSubscriber::Queue(tagMsgFrame frame) {
    {
        std::lock_guard lock(queue_mutex_);
        if (queue_.size() >= options_.max_queued) {
            LOG(ERROR) << "The subscription's queue is full; a message of topic "
                       << Shown(frame.topic) << " is dropped";
            return;
        }
        queue_.push_back(std::move(frame));
    }
    queue_woken_.notify_one();
}

void MsgSubscriber::DispatchLoop() {
    for (;;) {
        tagMsgFrame frame;
        {
            std::unique_lock lock(queue_mutex_);
            queue_woken_.wait(lock, [this] { return !queue_.empty() || !running_; });
            // Stopping comes before pending messages: with a cleared flag the loop ends even if
            // the queue still holds some.
            if (!running_) return;
            frame = std::move(queue_.front());
            queue_.pop_front();
        }
        // queue_mutex_ is free again here, so receiving goes on while callbacks run.
        // callbacks_mutex_ is held throughout, so a callback must not call SetCallback, which
        // locks it too. Each callback gets its own copy of the frame.
        std::lock_guard lock(callbacks_mutex_);
        for (const Callback& callback : callbacks_) callback(frame);
    }
}

}  // namespace lectern
