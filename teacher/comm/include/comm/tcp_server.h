#pragma once
// The teacher program's classroom server: a libevent loop on a thread of its
// own that accepts student clients and tablets, keeps one entry per
// connection, cuts their bytes into frames and hands each text to the owner.
// Any thread may send. Frames are queued whole on the connection's output
// buffer, which the loop writes without blocking, so a slow client never
// stalls the loop and frames from different threads never interleave.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "comm/client_link.h"
#include "comm/client_table.h"
#include "comm/comm_log.h"
#include "comm/server_events.h"

struct event_base;
struct evconnlistener;
struct sockaddr;
struct bufferevent;

namespace crest::comm {

struct ServerOptions {
    std::string listen_address = "0.0.0.0";
    int backlog = 10;
    // A connection whose unsent output exceeds this fails further sends.
    std::size_t max_output_bytes = 16u << 20;
};

class CTcpServer final : public ClientLink {
  public:
    explicit CTcpServer(CommLog& log, ServerOptions options = {});
    ~CTcpServer() override;
    CTcpServer(const CTcpServer&) = delete;
    CTcpServer& operator=(const CTcpServer&) = delete;

    void SetEvents(ServerEvents* events) { events_ = events; }

    // Runs the loop on the calling thread until Stop(); false when no event
    // base could be made or the port could not be bound. Port 0 picks a free one.
    bool RunEventLoop(int port);
    // Ends the loop (from any thread); connections are closed.
    void Stop();
    // The bound port once the loop listens; nullopt when binding failed or
    // the wait ran out.
    std::optional<int> WaitUntilListening(std::chrono::milliseconds timeout);

    // One frame to every connection whose registered address is not the
    // tablet's. Returns the number of connections the frame was queued for.
    std::size_t Broadcast(const std::string& text);
    // One frame to the connection a text came from.
    bool Reply(ConnectionId connection, const std::string& text) override;
    // One frame to the first connection registered under the address.
    bool SendTo(const std::string& address, const std::string& text);

    // Registers the connection under the address (the router calls this for
    // a registration text); a connection already registered under it is closed.
    RegisterOutcome RegisterClient(ConnectionId connection, const std::string& address) override;

    std::optional<std::string> PeerAddress(ConnectionId connection) override;
    std::vector<std::string> RegisteredAddresses();
    std::size_t ClientCount();

  private:
    class ConnectionSink;
    static void OnAccept(evconnlistener* listener, int fd, sockaddr* address, int length,
                         void* self);
    static void OnRead(struct bufferevent* bev, void* self);
    static void OnEvent(struct bufferevent* bev, short what, void* self);

    void Accept(int fd, const std::string& peer, int peer_port);
    void Read(struct bufferevent* bev);
    void Close(struct bufferevent* bev, const char* log_text, const char* title,
               const char* reason);
    void FreeConnection(ClientEntry& entry);
    // A connection held for one send: a reference keeps it valid even if the
    // loop frees it meanwhile.
    struct Target {
        struct bufferevent* bev;
        std::string address;
        int socket;
    };
    Target Hold(const ClientEntry& entry);
    bool Write(const Target& target, const std::string& frame);
    void Deliver(const std::vector<Target>& targets, const std::string& text,
                 const std::string& frame, bool two_blanks, std::size_t& sent);
    std::optional<std::string> BuildFrame(const std::string& text);
    void SignalListening(std::optional<int> port);

    CommLog& log_;
    ServerOptions options_;
    ServerEvents* events_ = nullptr;

    // Guards the client table and the connection index. Accept, registration
    // and removal happen on the loop thread only (which may read them without
    // it). A send takes it to pick its connections, then writes each frame
    // under that connection's own lock, so frames never interleave. Lock
    // order: a connection's lock, then this mutex, then the owner's state.
    std::recursive_mutex clients_mutex_;
    ClientTable clients_;
    std::unordered_map<struct bufferevent*, ConnectionId> ids_;
    ConnectionId next_id_ = 0;

    std::mutex base_mutex_;  // guards base_, stop_requested_, listening state
    std::condition_variable listening_cv_;
    event_base* base_ = nullptr;
    bool stop_requested_ = false;
    bool listen_done_ = false;
    std::optional<int> bound_port_;
};

}  // namespace crest::comm
