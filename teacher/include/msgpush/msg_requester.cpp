/*
 * Carries out request and reply over one ZeroMQ REQ socket. The constructor connects and sets the
 * timeouts, and Request does a whole exchange under mutex_. The destructor takes the same lock, so
 * an exchange under way ends before the socket is closed.
 */
#include <glog/logging.h>
#include <zmq.h>

#include <algorithm>
#include <cstring>

#include "msgpush/msg_service.h"

namespace lectern {
namespace {

int Millis(std::chrono::milliseconds ms) { return static_cast<int>(ms.count()); }

}  // namespace

MsgRequester::MsgRequester(std::string endpoint, RequesterOptions options)
    : endpoint_(std::move(endpoint)), options_(options) {
    zmq_ = msgpush_detail::ConnectZmq(ZMQ_REQ, endpoint_, [&](void* socket) {
        const int send_timeout = Millis(options_.send_timeout);
        const int receive_timeout = Millis(options_.receive_timeout);
        zmq_setsockopt(socket, ZMQ_SNDTIMEO, &send_timeout, sizeof send_timeout);
        zmq_setsockopt(socket, ZMQ_RCVTIMEO, &receive_timeout, sizeof receive_timeout);
    });
}

MsgRequester::~MsgRequester() {
    std::lock_guard lock(mutex_);
    msgpush_detail::CloseZmq(zmq_, Millis(options_.linger));
}

bool MsgRequester::Request(const tagMsgFrame& frame, std::string& reply) {
    // Held over both steps, because a REQ socket must receive its reply before it may send again.
    // With the default timeouts a second caller can wait about 3 + 3 seconds for its turn.
    std::lock_guard lock(mutex_);
    if (zmq_.socket == nullptr) return false;
    const std::string message = frame.topic + frame.body;
    if (zmq_send(zmq_.socket, message.data(), message.size(), 0) < 0) {
        LOG(ERROR) << "send failed:" << zmq_strerror(zmq_errno());
        return false;
    }
    char buffer[kMaxReplyBytes + 1] = {};
    const int received = zmq_recv(zmq_.socket, buffer, kMaxReplyBytes, 0);
    if (received < 0) {
        LOG(ERROR) << "recv failed:" << zmq_strerror(zmq_errno());
        return false;
    }
    // zmq_recv reports the whole message's size; only the buffer's part is kept.
    const std::size_t kept =
        std::min<std::size_t>(static_cast<std::size_t>(received), kMaxReplyBytes);
    // A reply of 300 bytes reports 300 and is cut to 255, and strnlen then ends it at the first
    // NUL. On the failure paths above, reply keeps its old content.
    reply.assign(buffer, ::strnlen(buffer, kept));
    return true;
}

}  // namespace lectern
