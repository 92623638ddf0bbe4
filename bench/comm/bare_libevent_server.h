#pragma once
// The reference for the broadcast benchmark: a minimal libevent server on
// the same threading set-up (thread-safe buffered events, a loop thread) that
// writes ready-made bytes to every connection but one, with no framing,
// code-page conversion, client table or log.

#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct event_base;
struct evconnlistener;
struct bufferevent;
struct sockaddr;

namespace crest::bench {

class BareLibeventServer {
  public:
    BareLibeventServer();
    ~BareLibeventServer();
    int port() const { return port_; }
    std::size_t connections();
    // Writes the bytes to every connection not coming from `skip_address`.
    void Broadcast(std::string_view bytes, const std::string& skip_address);

  private:
    static void OnAccept(evconnlistener*, int fd, ::sockaddr* address, int, void* self);
    static void OnEvent(bufferevent* bev, short what, void* self);

    event_base* base_ = nullptr;
    evconnlistener* listener_ = nullptr;
    int port_ = 0;
    std::mutex mutex_;  // guards connections_
    std::vector<std::pair<bufferevent*, std::string>> connections_;
    std::thread thread_;
};

}  // namespace crest::bench
