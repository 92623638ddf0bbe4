#pragma once

#include <memory>
#include <string>

#include "answer_store.h"
#include "endpoint_table.h"
#include "request_log.h"

struct event_base;
struct evhttp;
struct evhttp_request;

namespace crest::peer {

// The HTTP side of the peer on libevent's evhttp, one thread: control
// requests under /__peer/, then answers set by tests, then the built-in
// endpoints, then 404. Listens on 127.0.0.1 only.
class PeerServer {
  public:
    PeerServer(EndpointTable table, AnswerStore answers, RequestLog log);
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Binds 127.0.0.1:port (0: any free port); false with `error` set.
    bool Listen(int port, std::string& error);
    int port() const { return port_; }
    // Serves until SIGTERM or SIGINT.
    void Run();

  private:
    static void OnRequest(evhttp_request* req, void* self);
    void Handle(evhttp_request* req);
    Response Control(const Request& request);
    void Reply(evhttp_request* req, const Response& response);

    EndpointTable table_;
    AnswerStore answers_;
    RequestLog log_;
    event_base* base_ = nullptr;
    evhttp* http_ = nullptr;
    int port_ = 0;
};

}  // namespace crest::peer
