/*
 * Accepts loopback clients on a loop thread and sends them bytes handed in from the caller's
 * thread. The two threads meet in the connection list, which the mutex guards: accepting appends
 * to it, and Broadcast walks it to queue output that the loop then sends. A client gets only
 * broadcasts made after it was listed, so the bench waits on connections() first.
 */
#include "bare_libevent_server.h"

#include <arpa/inet.h>
#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <event2/thread.h>
#include <netinet/in.h>

namespace crest::bench {

BareLibeventServer::BareLibeventServer() {
    // Must come before event_base_new, or the base is made without locks.
    evthread_use_pthreads();
    base_ = event_base_new();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    listener_ = evconnlistener_new_bind(
        base_, &OnAccept, this, LEV_OPT_CLOSE_ON_FREE | LEV_OPT_REUSEABLE | LEV_OPT_THREADSAFE, 128,
        reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // The requested port was zero, so the kernel chose one; it is read back here.
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    getsockname(evconnlistener_get_fd(listener_), reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    thread_ = std::thread([this] { event_base_loop(base_, EVLOOP_NO_EXIT_ON_EMPTY); });
}

BareLibeventServer::~BareLibeventServer() {
    event_base_loopexit(base_, nullptr);
    // After the join no callback can run, so the list is walked without the mutex. Connections and
    // listener are freed before their base.
    thread_.join();
    for (auto& [bev, peer] : connections_) bufferevent_free(bev);
    evconnlistener_free(listener_);
    event_base_free(base_);
}

void BareLibeventServer::OnAccept(evconnlistener*, int fd, sockaddr* address, int, void* self) {
    auto* server = static_cast<BareLibeventServer*>(self);
    char peer[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(address)->sin_addr, peer, sizeof(peer));
    bufferevent* bev =
        bufferevent_socket_new(server->base_, fd, BEV_OPT_CLOSE_ON_FREE | BEV_OPT_THREADSAFE);
    // With no read callback, bytes from a client just gather in the input buffer.
    bufferevent_setcb(bev, nullptr, nullptr, &OnEvent, server);
    bufferevent_enable(bev, EV_READ | EV_WRITE);
    std::lock_guard lock(server->mutex_);
    server->connections_.emplace_back(bev, peer);
}

// A closed connection stays listed until the destructor, so connections() counts accepted clients.
void BareLibeventServer::OnEvent(bufferevent*, short, void*) {}

std::size_t BareLibeventServer::connections() {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

void BareLibeventServer::Broadcast(std::string_view bytes, const std::string& skip_address) {
    std::lock_guard lock(mutex_);
    for (auto& [bev, peer] : connections_) {
        // The peer address has no port, so every connection from the skipped address is left out.
        // libevent copies the bytes.
        if (peer != skip_address) bufferevent_write(bev, bytes.data(), bytes.size());
    }
}

}  // namespace crest::bench
