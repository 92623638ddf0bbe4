// Who the classroom server lets in: the accept step, the connection caps,
// room made by closing connections that never registered, the listener's
// rest after a failed accept, and the registration time-out.
#include <arpa/inet.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <glog/logging.h>
#include <netinet/in.h>
#include <poll.h>

#include <cerrno>

#include "comm/tcp_server.h"
#include "connection.h"
#include "server_text.h"

namespace crest::comm {
namespace {

// Failures that closing a connection mends: the process or the system ran
// out of descriptors or socket memory.
bool OutOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// Whether a connection waits to be accepted. Linux fails an accept for want
// of a descriptor even when none waits (the last one just went to the
// connection accepted before), and then nobody needs room.
bool ConnectionWaiting(int listening_socket) {
    pollfd watched{listening_socket, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

}  // namespace

void CTcpServer::OnAccept(evconnlistener*, int fd, sockaddr* address, int, void* self) {
    char peer[INET6_ADDRSTRLEN] = "";
    int peer_port = 0;
    if (address && address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &in->sin_addr, peer, sizeof(peer));
        peer_port = ntohs(in->sin_port);
    }
    static_cast<CTcpServer*>(self)->Accept(fd, peer, peer_port);
}

void CTcpServer::Accept(int fd, const std::string& peer, int peer_port) {
    if (!loop_base_ || !Admit(peer)) {
        evutil_closesocket(fd);
        return;
    }
    log_.Write("客户端连接：",
               Format("套接字---%d  IP---%s  PORT---%d  总连接数---%d", fd, peer.c_str(), peer_port,
                      static_cast<int>(clients_.size() + 1)));
    LOG(INFO) << "客户端连接：" << fd;
    // The callbacks run without the connection's lock, so a handler that
    // takes its time on the loop never holds up a sender to that connection
    // (which could then wait, holding a lock the handler wants).
    bufferevent* bev =
        bufferevent_socket_new(loop_base_->get(), fd,
                               BEV_OPT_CLOSE_ON_FREE | BEV_OPT_THREADSAFE |
                                   BEV_OPT_DEFER_CALLBACKS | BEV_OPT_UNLOCK_CALLBACKS);
    if (!bev) {
        evutil_closesocket(fd);
        return;
    }
    const ConnectionId id = ++next_id_;
    auto connection = std::make_shared<Connection>(*this, loop_base_, bev, id, fd);
    bufferevent_setcb(bev, &CTcpServer::OnRead, nullptr, &CTcpServer::OnEvent, connection.get());
    bufferevent_enable(bev, EV_READ | EV_WRITE);
    std::shared_ptr<const Targets> replaced;
    std::lock_guard lock(clients_mutex_);
    clients_.Add(id, fd, peer, std::move(connection));
    replaced = RenewTargetsLocked();
}

bool CTcpServer::Admit(const std::string& peer) {
    // Only this thread changes the table, so it reads it without the lock.
    const std::size_t from_peer = clients_.CountFrom(peer);
    if (from_peer < options_.max_clients_per_address &&
        (clients_.size() < options_.max_clients || CloseOldestUnregistered())) {
        return true;
    }
    std::size_t unlogged = 0;
    if (refusal_log_.Due(std::chrono::steady_clock::now(), &unlogged)) {
        log_.Write(
            "客户端连接：",
            Format("拒绝连接：IP---%s  总连接数---%d/%d  该地址连接数---%d/%d  此前另拒%d个",
                   peer.c_str(), static_cast<int>(clients_.size()),
                   static_cast<int>(options_.max_clients), static_cast<int>(from_peer),
                   static_cast<int>(options_.max_clients_per_address), static_cast<int>(unlogged)));
    }
    return false;
}

bool CTcpServer::CloseOldestUnregistered() {
    const std::optional<ConnectionId> oldest = clients_.OldestUnregistered();
    if (!oldest) return false;
    ClientEntry* entry = clients_.Find(*oldest);
    // Held here: the entry, and the table's reference with it, goes in Close.
    const std::shared_ptr<Connection> connection = entry->connection;
    if (!connection) return false;
    const std::string text = "腾出连接，关闭未注册的连接(EnetDisconnect)：" + entry->peer_address;
    Close(*connection, text.c_str(), "TCP异常断开", "EnetDisconnect");
    return true;
}

void CTcpServer::OnAcceptError(evconnlistener*, void* self) {
    static_cast<CTcpServer*>(self)->AcceptFailed(EVUTIL_SOCKET_ERROR());
}

void CTcpServer::AcceptFailed(int error) {
    if (listener_ == nullptr) return;
    const bool out_of_descriptors = OutOfDescriptors(error);
    if (out_of_descriptors && !ConnectionWaiting(evconnlistener_get_fd(listener_))) return;
    // Out of descriptors with idle connections held: closing the oldest of
    // them frees one, and the listener takes the one waiting at once.
    const bool room_made = out_of_descriptors && CloseOldestUnregistered();
    std::size_t unlogged = 0;
    if (accept_error_log_.Due(std::chrono::steady_clock::now(), &unlogged)) {
        const std::string then =
            room_made
                ? std::string("已关闭最早的未注册连接，立即重试")
                : Format("暂停%d毫秒后重试", static_cast<int>(options_.accept_error_pause.count()));
        log_.Write("开启TCP服务", Format("接受连接失败：%s，%s  此前另有%d次",
                                         evutil_socket_error_to_string(error), then.c_str(),
                                         static_cast<int>(unlogged)));
        LOG(ERROR) << "accept failed: " << evutil_socket_error_to_string(error);
    }
    if (room_made) return;
    // Rest instead of retrying at once: the listening socket stays readable,
    // and every retry would fail again until descriptors are freed.
    evconnlistener_disable(listener_);
    const timeval pause = Timeval(options_.accept_error_pause);
    evtimer_add(rest_timer_, &pause);
}

void CTcpServer::OnListenerRested(int, short, void* self) {
    auto* server = static_cast<CTcpServer*>(self);
    if (server->listener_ != nullptr) evconnlistener_enable(server->listener_);
}

void CTcpServer::OnSweep(int, short, void* self) {
    static_cast<CTcpServer*>(self)->CloseUnregistered();
}

void CTcpServer::CloseUnregistered() {
    const auto cutoff = std::chrono::steady_clock::now() - options_.register_timeout;
    for (ConnectionId id : clients_.UnregisteredSince(cutoff)) {
        ClientEntry* entry = clients_.Find(id);
        if (entry == nullptr || !entry->connection) continue;
        // Held here: the entry, and the table's reference with it, goes in Close.
        const std::shared_ptr<Connection> connection = entry->connection;
        const std::string text = "注册超时，关闭连接(EnetDisconnect)：" + entry->peer_address;
        Close(*connection, text.c_str(), "TCP异常断开", "EnetDisconnect");
    }
}

}  // namespace crest::comm
