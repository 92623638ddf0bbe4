#pragma once
// One open connection of the classroom server and the event base it lives
// on. Whoever holds a reference may write to the connection: the client
// table, and a send that picked it out of the table. The last reference
// frees the buffered event, which closes the socket; every connection keeps
// its event base, so the base goes after the last of them.

#include <memory>

#include "comm/client_table.h"

struct event_base;
struct bufferevent;

namespace crest::comm {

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

    // The loop thread, once the connection has left the table: no callback
    // runs for it any more and nothing more is read or written. A send still
    // holding it only fills a buffer that goes with it.
    void Detach();

  private:
    CTcpServer& server_;
    std::shared_ptr<LoopBase> base_;
    bufferevent* bev_;
    ConnectionId id_;
    int socket_;
};

}  // namespace crest::comm
