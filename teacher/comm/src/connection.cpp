#include "connection.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "shared_frame.h"

namespace crest::comm {
namespace {

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// Waiting bytes a sender writes out itself, when the loop has not come to
// them yet: the delay a burst adds stays small on a loaded machine.
constexpr std::size_t kSenderWrites = 64u << 10;

// Writes the front of `output` to the socket as far as it takes it without
// waiting; false when the socket is broken. MSG_NOSIGNAL: any thread of the
// host may get here, and a client that reset its connection must cost this
// write, never the process. Under the buffered event's lock.
bool WriteOut(evbuffer* output, int socket) {
    constexpr int kSlices = 16;
    for (;;) {
        evbuffer_iovec slices[kSlices];
        const int count = evbuffer_peek(output, -1, nullptr, slices, kSlices);
        if (count <= 0) return true;
        iovec parts[kSlices];
        std::size_t offered = 0;
        const int used = std::min(count, kSlices);
        for (int i = 0; i < used; ++i) {
            parts[i] = {slices[i].iov_base, slices[i].iov_len};
            offered += slices[i].iov_len;
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<std::size_t>(used);
        const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) return WouldBlock(errno);
        // The buffered event keeps its output's front to itself; it is opened
        // for the drain, under the same lock its own writes take.
        evbuffer_unfreeze(output, 1);
        evbuffer_drain(output, static_cast<std::size_t>(sent));
        evbuffer_freeze(output, 1);
        if (static_cast<std::size_t>(sent) < offered) return true;  // the socket is full
    }
}

}  // namespace

LoopBase::~LoopBase() {
    if (base_ != nullptr) event_base_free(base_);
}

Connection::~Connection() { bufferevent_free(bev_); }

Connection::QueueResult Connection::Queue(SharedFrame& frame, std::size_t limit, bool gather) {
    bufferevent_lock(bev_);
    QueueResult result = QueueResult::kClosed;
    evbuffer* output = bufferevent_get_output(bev_);
    std::size_t waiting = closed_ ? 0 : evbuffer_get_length(output);
    if (!closed_ && (waiting >= kSenderWrites || waiting + frame.size() > limit)) {
        if (WriteOut(output, socket_)) {
            waiting = evbuffer_get_length(output);
        } else {
            closed_ = true;  // broken: the loop sees its end and closes it
        }
    }
    if (closed_) {
        // Dropped, left the table or broken: nothing more goes.
    } else if (waiting > 0 || gather) {
        if (waiting > 0 && waiting + frame.size() > limit) {
            result = QueueResult::kFull;
        } else if (frame.AppendTo(output, 0)) {
            // The loop writes it out (libevent wakes it for the added bytes).
            result = QueueResult::kQueued;
        }
    } else {
        // Nothing waits: straight to the socket, the rest behind it.
        const ssize_t sent =
            ::send(socket_, frame.bytes().data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0 || WouldBlock(errno)) {
            const auto done = static_cast<std::size_t>(std::max<ssize_t>(sent, 0));
            if (done == frame.size() || frame.AppendTo(output, done)) {
                result = QueueResult::kQueued;
            } else {
                // Part of the frame is out and the rest found no room: the
                // stream is cut, so the connection ends.
                closed_ = true;
                ::shutdown(socket_, SHUT_RDWR);
            }
        } else {
            closed_ = true;
        }
    }
    bufferevent_unlock(bev_);
    return result;
}

void Connection::WriteOutWaiting() {
    bufferevent_lock(bev_);
    if (!closed_) WriteOut(bufferevent_get_output(bev_), socket_);
    bufferevent_unlock(bev_);
}

bool Connection::Drop() {
    bufferevent_lock(bev_);
    const bool first = !closed_;
    if (first) {
        closed_ = true;
        dropped_.store(true, std::memory_order_release);
        // The loop reads the end this makes and closes the connection.
        ::shutdown(socket_, SHUT_RDWR);
    }
    bufferevent_unlock(bev_);
    return first;
}

void Connection::Detach() {
    bufferevent_lock(bev_);
    closed_ = true;
    bufferevent_setcb(bev_, nullptr, nullptr, nullptr, nullptr);
    bufferevent_disable(bev_, EV_READ | EV_WRITE);
    ::shutdown(socket_, SHUT_RDWR);
    bufferevent_unlock(bev_);
}

}  // namespace crest::comm
