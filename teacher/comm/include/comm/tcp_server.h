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
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/client_link.h"
#include "comm/client_table.h"
#include "comm/comm_log.h"
#include "comm/server_events.h"

struct event;
struct event_base;
struct evconnlistener;
struct sockaddr;
struct bufferevent;

namespace crest::comm {

class Connection;
class LoopBase;

struct ServerOptions {
    std::string listen_address = "0.0.0.0";
    int backlog = 10;
    // A connection whose unsent output exceeds this fails further sends.
    std::size_t max_output_bytes = 16u << 20;
    // Open connections at once, and from one address (a classroom PC runs
    // one client, which may reconnect before its old connection is seen to
    // end); a connection over either is closed as it comes.
    std::size_t max_clients = 256;
    std::size_t max_clients_per_address = 8;
    // A connection that has not registered by then is closed, so idle ones
    // cannot hold the server's descriptors.
    std::chrono::milliseconds register_timeout{30000};
    // After a failed accept (out of descriptors, say) the listener rests
    // this long instead of retrying at once; the failure is logged once.
    std::chrono::milliseconds accept_error_pause{1000};
};

// Where the teacher program keeps the limits above (HKLM, DWORD values
// "MaxClients", "MaxClientsPerAddress", "RegisterTimeoutMs" and
// "AcceptErrorPauseMs"); a missing or zero value keeps the option's own.
inline constexpr const char* kServerSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lectern\\ClassroomServer";
ServerOptions WithStoredLimits(ServerOptions options);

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
    // a registration text, on the loop thread); a connection already
    // registered under it is closed.
    RegisterOutcome RegisterClient(ConnectionId connection, const std::string& address) override;

    std::optional<std::string> PeerAddress(ConnectionId connection) override;
    std::vector<std::string> RegisteredAddresses();
    std::size_t ClientCount();

  private:
    class ConnectionSink;
    static void OnAccept(evconnlistener* listener, int fd, sockaddr* address, int length,
                         void* self);
    static void OnRead(struct bufferevent* bev, void* connection);
    static void OnEvent(struct bufferevent* bev, short what, void* connection);
    static void OnAcceptError(evconnlistener* listener, void* self);
    static void OnListenerRested(int fd, short what, void* self);
    static void OnSweep(int fd, short what, void* self);

    void Accept(int fd, const std::string& peer, int peer_port);
    // Whether one more connection from `peer` stays under the caps; logs a
    // refusal now and then, never one line per connection.
    bool WithinCaps(const std::string& peer);
    void AcceptFailed(int error);
    void CloseUnregistered();
    void Read(Connection& connection);
    void Close(Connection& connection, const char* log_text, const char* title, const char* reason);
    // A connection picked out of the table for one send; the reference keeps
    // it valid even if the loop closes it meanwhile.
    struct Target {
        std::shared_ptr<Connection> connection;
        std::string address;
    };
    bool Write(Connection& connection, const std::string& frame);
    void Deliver(const std::vector<Target>& targets, const std::string& text,
                 const std::string& frame, bool two_blanks, std::size_t& sent);
    std::optional<std::string> BuildFrame(const std::string& text);
    void SignalListening(std::optional<int> port);

    CommLog& log_;
    ServerOptions options_;
    ServerEvents* events_ = nullptr;

    // Guards the client table. Lock order: it is the innermost lock. It is
    // held only to read or change the table, never while calling libevent
    // (which takes a connection's lock), the owner or the log, so a thread
    // holding a connection's lock (the loop in that connection's callbacks)
    // or the owner's locks may take it, and nothing is taken under it. A send
    // takes it once to pick its connections (by reference), then writes each
    // frame under the connection's own lock, so frames never interleave.
    // Only the loop thread changes the table, so it reads it without the lock.
    std::mutex clients_mutex_;
    ClientTable clients_;
    ConnectionId next_id_ = 0;             // the loop thread only
    std::shared_ptr<LoopBase> loop_base_;  // the loop thread only
    // The loop thread only: the listener, its rest after a failed accept,
    // the sweep of unregistered connections, and what the logs have said.
    evconnlistener* listener_ = nullptr;
    ::event* rest_timer_ = nullptr;
    ::event* sweep_timer_ = nullptr;
    bool accept_error_logged_ = false;
    std::chrono::steady_clock::time_point last_refusal_log_{};
    std::size_t refused_since_log_ = 0;

    std::mutex base_mutex_;  // guards base_, stop_requested_, listening state
    std::condition_variable listening_cv_;
    event_base* base_ = nullptr;
    bool stop_requested_ = false;
    bool listen_done_ = false;
    std::optional<int> bound_port_;
};

}  // namespace crest::comm
