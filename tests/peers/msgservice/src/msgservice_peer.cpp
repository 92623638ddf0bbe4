/*
 * Runs a small ZeroMQ service inside the test process: a ROUTER socket that records requests and
 * answers them from its own thread, and a PUB socket that sends from the calling thread. The
 * tests' threads choose the reply mode and read the recorded requests under one mutex, while a
 * second mutex covers publishing. The constructor binds both sockets before it starts the thread,
 * and the destructor joins the thread before it closes them.
 */
#include "msgservice_peer/msgservice_peer.h"

#include <zmq.h>

namespace crest::peer {
namespace {

// Binds `socket` to a loopback port the system picks; the endpoint bound.
std::string BindLoopback(void* socket) {
    if (zmq_bind(socket, "tcp://127.0.0.1:*") != 0) return {};
    char endpoint[256] = {};
    std::size_t size = sizeof endpoint;
    if (zmq_getsockopt(socket, ZMQ_LAST_ENDPOINT, endpoint, &size) != 0) return {};
    return endpoint;
}

void SendFrame(void* socket, const std::string& bytes, bool more) {
    zmq_send(socket, bytes.data(), bytes.size(), more ? ZMQ_SNDMORE : 0);
}

}  // namespace

MsgServicePeer::MsgServicePeer() {
    context_ = zmq_ctx_new();
    router_ = zmq_socket(context_, ZMQ_ROUTER);
    publisher_ = zmq_socket(context_, ZMQ_PUB);
    // Without a zero linger, zmq_ctx_term in the destructor could block on replies or publications
    // that no peer has collected.
    const int linger = 0;
    zmq_setsockopt(router_, ZMQ_LINGER, &linger, sizeof linger);
    zmq_setsockopt(publisher_, ZMQ_LINGER, &linger, sizeof linger);
    request_endpoint_ = BindLoopback(router_);
    publish_endpoint_ = BindLoopback(publisher_);
    if (request_endpoint_.empty() || publish_endpoint_.empty()) {
        error_ = std::string("cannot bind a loopback port: ") + zmq_strerror(zmq_errno());
        return;
    }
    // Started last: from here on the ROUTER socket belongs to the serving thread, since ZeroMQ
    // sockets must not be shared between threads. After a failed bind no thread exists, which is
    // why the destructor checks joinable.
    server_ = std::thread([this] { Serve(); });
}

MsgServicePeer::~MsgServicePeer() {
    stop_ = true;
    // The join must come before zmq_close, as Serve may still be using the ROUTER socket.
    // zmq_ctx_term comes last because it waits until every socket of the context is closed.
    if (server_.joinable()) server_.join();
    zmq_close(router_);
    zmq_close(publisher_);
    zmq_ctx_term(context_);
}

void MsgServicePeer::ReplyWith(std::string text) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::kText;
    reply_text_ = std::move(text);
}

void MsgServicePeer::ReplyWithLength(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::kLength;
    reply_length_ = bytes;
}

void MsgServicePeer::StaySilent() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::kSilent;
}

std::vector<std::string> MsgServicePeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool MsgServicePeer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The predicate is tested before any waiting, so requests that arrived earlier count too.
    return request_arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

void MsgServicePeer::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// Takes mutex_ itself, so Serve must have released it before the call. A length of 28 gives "a" to
// "z" followed by "ab".
std::string MsgServicePeer::NextReply() const {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::kText) return reply_text_;
    std::string text(reply_length_, 'a');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// A REQ peer's request reaches a ROUTER as [identity, empty, body]; the
// reply goes back the same way.
void MsgServicePeer::Serve() {
    while (!stop_) {
        zmq_pollitem_t item{router_, 0, ZMQ_POLLIN, 0};
        // The 20 ms timeout lets the loop look at stop_ again even when no request comes.
        if (zmq_poll(&item, 1, 20) <= 0) continue;
        std::vector<std::string> frames;
        for (;;) {
            zmq_msg_t part;
            zmq_msg_init(&part);
            if (zmq_msg_recv(&part, router_, 0) < 0) {
                zmq_msg_close(&part);
                break;
            }
            frames.emplace_back(static_cast<const char*>(zmq_msg_data(&part)), zmq_msg_size(&part));
            const bool more = zmq_msg_more(&part) != 0;
            zmq_msg_close(&part);
            if (!more) break;
        }
        // Anything shorter than identity, delimiter and body is dropped without being recorded or
        // answered.
        if (frames.size() < 3) continue;
        bool silent = false;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(frames.back());
            silent = mode_ == Mode::kSilent;
        }
        request_arrived_.notify_all();
        if (silent) continue;
        // ROUTER uses the first frame to pick the connection and strips it; the REQ side then
        // expects the empty delimiter before the body.
        SendFrame(router_, frames[0], true);
        SendFrame(router_, std::string(), true);
        SendFrame(router_, NextReply(), false);
    }
}

void MsgServicePeer::Publish(const std::vector<std::string>& frames) {
    // Held across all frames, so that publications from two threads cannot mix their parts. With
    // three frames the first two carry the "more" flag and the last does not.
    std::lock_guard lock(publish_mutex_);
    for (std::size_t i = 0; i < frames.size(); ++i)
        SendFrame(publisher_, frames[i], i + 1 < frames.size());
}

bool MsgServicePeer::PublishUntil(const std::vector<std::string>& frames,
                                  const std::function<bool()>& arrived,
                                  std::chrono::milliseconds limit,
                                  std::chrono::milliseconds pause) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        Publish(frames);
        std::this_thread::sleep_for(pause);
        if (arrived()) return true;
    }
    // One last look, for a message that arrived as the limit ran out.
    return arrived();
}

}  // namespace crest::peer
