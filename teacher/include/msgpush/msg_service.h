#pragma once
// The messaging service's two ZeroMQ clients.
//
//   MsgRequester   one REQ socket: sends one message frame and waits for a
//                  reply of at most 255 bytes; requests on one requester are
//                  serialised by its lock. A requester whose request failed
//                  is not used again (its socket is left mid-exchange).
//   MsgSubscriber  one SUB socket on the topics given: a receive thread
//                  queues each message of exactly two frames {topic, body},
//                  a dispatch thread hands them, in order, to every callback
//                  registered. Stop() ends and joins both threads.
//
// Endpoints are "tcp://" + address + ':' + port. Failures are logged to the
// main log and answered by the result; nothing throws.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "msgpush/zmq_handles.h"

namespace lectern {

// One message of two frames, the topic first.
struct tagMsgFrame {
    std::string topic;
    std::string body;
};

// The longest reply a request keeps; a longer one is cut.
inline constexpr std::size_t kMaxReplyBytes = 255;

struct RequesterOptions {
    std::chrono::milliseconds send_timeout{3000};
    std::chrono::milliseconds receive_timeout{3000};
    std::chrono::milliseconds linger{100};  // at close, for a request still queued
};

class MsgRequester {
  public:
    explicit MsgRequester(std::string endpoint, RequesterOptions options = {});
    virtual ~MsgRequester();
    MsgRequester(const MsgRequester&) = delete;
    MsgRequester& operator=(const MsgRequester&) = delete;

    // Sends the topic and the body as one frame and waits for the reply: its
    // bytes up to the first NUL, at most kMaxReplyBytes. False (logged "send
    // failed:" or "recv failed:") when either step fails or times out.
    bool Request(const tagMsgFrame& frame, std::string& reply);

    const std::string& endpoint() const { return endpoint_; }

  private:
    const std::string endpoint_;
    const RequesterOptions options_;
    std::mutex mutex_;                // serialises requests; guards zmq_
    msgpush_detail::ZmqHandles zmq_;  // no socket when the endpoint could not be used
};

struct SubscriberOptions {
    // How long the receive thread waits for a message before it looks at its
    // run flag again; Stop() returns within about this time.
    std::chrono::milliseconds poll{100};
    // Messages larger than this end the sender's connection (ZeroMQ's own
    // limit); the service's texts are short.
    std::size_t max_message_bytes = 64 * 1024;
    // Messages waiting for the dispatch thread; newer ones are dropped
    // (logged) while it is full.
    std::size_t max_queued = 1024;
};

class MsgSubscriber {
  public:
    using Callback = std::function<void(tagMsgFrame)>;

    // Connects and subscribes to each topic (its bytes as the prefix).
    MsgSubscriber(std::string endpoint, std::vector<std::string> topics,
                  SubscriberOptions options = {});
    // Stops first when still running; then closes the socket (linger 0) and
    // ends the context.
    virtual ~MsgSubscriber();
    MsgSubscriber(const MsgSubscriber&) = delete;
    MsgSubscriber& operator=(const MsgSubscriber&) = delete;

    // Appends a callback; every callback gets every message, in the order
    // registered, on the dispatch thread. Callbacks post to windows rather
    // than touch them, and never call Stop().
    void SetCallback(Callback callback);
    // Starts the receive and dispatch threads once; nothing without a socket.
    void Start();
    // Clears the run flag, joins the receive thread, wakes and joins the
    // dispatch thread. Messages still queued are dropped. Safe to call
    // more than once.
    void Stop();
    bool Running() const;

    const std::string& endpoint() const { return endpoint_; }

  private:
    void ReceiveLoop();
    void DispatchLoop();
    void Queue(tagMsgFrame frame);

    const std::string endpoint_;
    const SubscriberOptions options_;
    msgpush_detail::ZmqHandles zmq_;  // the socket is the receive thread's while it runs

    mutable std::mutex queue_mutex_;  // guards running_, queue_
    std::condition_variable queue_woken_;
    bool running_ = false;
    std::deque<tagMsgFrame> queue_;

    std::mutex callbacks_mutex_;  // guards callbacks_; taken after queue_mutex_ is released
    std::vector<Callback> callbacks_;

    std::mutex threads_mutex_;  // guards the two threads' start and join
    std::thread receive_thread_;
    std::thread dispatch_thread_;
};

}  // namespace lectern
