#pragma once
// One open connection of the classroom server and the event base it lives
// on. Whoever holds a reference may write to the connection: the client
// table, and a send that picked it out of the table. The last reference
// frees the buffered event, which closes the socket; every connection keeps
// its event base, so the base goes after the last of them.
//
// A sending thread writes its frame straight to the socket when nothing
// waits before it there, so a send costs no hand-over to the loop; in a
// burst (see the server's sends), and when the socket does not take all,
// frames wait in the connection's output buffer, which the loop (or a
// sender, once much waits) writes out in large writes. Frames go into the socket or the
// buffer whole, under the buffered event's lock, so frames from different
// threads never interleave. Once a frame could not be queued for a reason
// other than the connection's end, the connection is dropped: nothing after
// it is queued, so the client never sees a gap in its stream.

#include <atomic>
#include <cstddef>
#include <memory>

#include "comm/client_table.h"

struct event_base;
struct bufferevent;

namespace crest::comm {

class SharedFrame;

class LoopBase {
  public:
    explicit LoopBase(event_base* base) : base_(base) {}
    ~LoopBase();
    LoopBase(const LoopBase&) = delete;
    LoopBase& operator=(const LoopBase&) = delete;
    event_base* get() const { return base_; }

  private:
    event_base* base_;
};

class CTcpServer;

class Connection {
  public:
    Connection(CTcpServer& server, std::shared_ptr<LoopBase> base, bufferevent* bev,
               ConnectionId id, int socket)
        : server_(server), base_(std::move(base)), bev_(bev), id_(id), socket_(socket) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    CTcpServer& server() const { return server_; }
    bufferevent* bev() const { return bev_; }
    ConnectionId id() const { return id_; }
    int socket() const { return socket_; }

    enum class QueueResult {
        kQueued,  // on the socket or waiting whole in the output buffer
        kFull,    // nothing queued: the output buffer holds too much already
        kClosed,  // nothing queued: the connection is closed, dropped or broken
    };
    // Any thread. Queues the frame: on the socket when nothing waits and it
    // is not to be gathered, else behind what waits (libevent then wakes the
    // loop to write it out). First writes out what waits, as far as the
    // socket takes it, when much waits or the frame would not fit. kFull
    // when waiting bytes and the frame would exceed `limit`; a frame larger
    // than `limit` goes only once nothing waits.
    QueueResult Queue(SharedFrame& frame, std::size_t limit, bool gather);
    // Writes what waits in the output buffer to the socket as far as it
    // takes it without waiting.
    void WriteOutWaiting();

    // Any thread: nothing more is queued from now on, and the socket is shut
    // down, so the loop sees the connection end and closes it. True the
    // first time, false when it was dropped or closed already.
    bool Drop();
    bool dropped() const { return dropped_.load(std::memory_order_acquire); }
    // The loop thread, once the connection has left the table: no callback
    // runs for it any more, nothing more is queued, and the socket is shut
    // down (a sender waiting for it to take bytes wakes up). A send still
    // holding it fails.
    void Detach();

  private:
    CTcpServer& server_;
    std::shared_ptr<LoopBase> base_;
    bufferevent* bev_;
    ConnectionId id_;
    int socket_;
    bool closed_ = false;  // guarded by the buffered event's lock
    std::atomic<bool> dropped_{false};
};

}  // namespace crest::comm
