#pragma once
// The teacher program's classroom server: a libevent loop on a thread of its
// own that accepts student clients and tablets, keeps one entry per
// connection, cuts their bytes into frames and hands each text to the owner.
// Any thread may send. A text is framed once on the sending thread, which
// then puts the frame whole onto each connection's socket, or behind what
// already waits for that socket; the loop writes the waiting bytes out
// without blocking, so a slow client never stalls the loop and frames never
// interleave. A sender that finds a connection's output full waits for the
// socket (bounded); a client too slow to keep up is dropped, never thinned.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "comm/client_link.h"
#include "comm/client_table.h"
#include "comm/comm_log.h"
#include "comm/log_pacer.h"
#include "comm/server_events.h"

struct event;
struct event_base;
struct evconnlistener;
struct sockaddr;
struct bufferevent;

namespace crest::comm {

class Connection;
class LoopBase;
class SharedFrame;

struct ServerOptions {
    std::string listen_address = "0.0.0.0";
    int backlog = 10;
    // What may wait in one connection's output buffer once its socket's own
    // buffer is full. A sending thread that finds no room waits for the
    // socket to take bytes, at most `send_wait` in all per send; a
    // connection still full then cannot keep up and is dropped (closed,
    // logged once). The loop's own sends never wait: they may fill up to
    // twice this much before the connection is dropped.
    std::size_t max_output_bytes = 1u << 20;
    std::chrono::milliseconds send_wait{1000};
    // Open connections at once, and from one address (a classroom PC runs
    // one client, which may reconnect before its old connection is seen to
    // end). A connection over the address cap is closed as it comes; at the
    // overall cap, or when accepting fails for want of descriptors, the
    // oldest connection that has not registered is closed to make room, and
    // only with none of those is the newcomer turned away.
    std::size_t max_clients = 256;
    std::size_t max_clients_per_address = 8;
    // A connection that has not registered by then is closed.
    std::chrono::milliseconds register_timeout{30000};
    // After a failed accept that closing an unregistered connection cannot
    // mend, the listener rests this long instead of retrying at once; the
    // failure is logged once.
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
    // tablet's. Returns the number of connections it was queued for; one
    // that could not take it in time is dropped instead (see
    // `max_output_bytes`).
    std::size_t Broadcast(const std::string& text);
    // One frame to the connection a text came from; false when it is gone.
    bool Reply(ConnectionId connection, const std::string& text) override;
    // One frame to the first connection registered under the address; false
    // when there is none.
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
    // Whether one more connection from `peer` may come in: under the
    // address cap, and under the overall cap or with an unregistered
    // connection closed to make room. Logs a refusal now and then, never
    // one line per connection.
    bool Admit(const std::string& peer);
    // Closes the oldest connection that has not registered, to make room;
    // false when every one has.
    bool CloseOldestUnregistered();
    void AcceptFailed(int error);
    void CloseUnregistered();
    void Read(Connection& connection);
    void Close(Connection& connection, const char* log_text, const char* title, const char* reason);
    // The loop thread, after a close: hands freed memory back to the system
    // now and then.
    void GiveBackAfterChurn();
    // A connection picked out of the table for a send; the reference keeps
    // it valid even if the loop closes it meanwhile.
    struct Target {
        std::shared_ptr<Connection> connection;
        std::string address;  // registered address
    };
    using Targets = std::vector<Target>;
    // The loop thread, with the mutex held, after each change of the table.
    // Returns the list it replaces, for the caller to let go of after the
    // mutex (it may hold the last reference to a closed connection).
    std::shared_ptr<const Targets> RenewTargetsLocked();
    // Queues the frame for each target; off the loop thread waits (up to
    // the send wait in all) for those whose output is full, and drops those
    // still full then. Logs each target's outcome; returns how many took it.
    // Lock order: a connection's lock is innermost; every thread, the loop
    // in its callbacks (which run without their connection's lock) among
    // them, holds one at a time and takes no other lock of the server under it.
    std::size_t Deliver(SharedFrame& frame, const std::vector<const Target*>& targets,
                        const std::string& text, bool two_blanks);
    // One frame to the entry `find` picks (called with the table's mutex
    // held); false when there is none or it did not take the frame.
    bool SendToEntry(const std::string& text, const std::function<const ClientEntry*()>& find);
    // At the stop, on the loop thread: writes out what waits for the sockets.
    void DrainAtStop();
    void LogSend(bool ok, const std::string& text, const std::string& address, int socket,
                 bool two_blanks);
    void SignalListening(std::optional<int> port);

    CommLog& log_;
    ServerOptions options_;
    ServerEvents* events_ = nullptr;

    // Guards the client table. Lock order: it is an innermost lock. It is
    // held only to read or change the table, never while calling libevent
    // (which takes a connection's lock), the owner or the log, so a thread
    // holding a connection's lock (the loop in that connection's callbacks)
    // or the owner's locks may take it, and nothing is taken under it. A send
    // takes it once to pick its connections (by reference). Only the loop
    // thread changes the table, so it reads it without the lock.
    std::mutex clients_mutex_;
    ClientTable clients_;
    // Every connection of the table in accept order, renewed (never changed
    // in place) with the table, so a broadcast takes the mutex only to copy
    // this pointer.
    std::shared_ptr<const Targets> targets_;
    ConnectionId next_id_ = 0;             // the loop thread only
    std::shared_ptr<LoopBase> loop_base_;  // the loop thread only
    // The loop thread only: the listener, its rest after a failed accept,
    // the sweep of unregistered connections, and what the logs have said.
    evconnlistener* listener_ = nullptr;
    ::event* rest_timer_ = nullptr;
    ::event* sweep_timer_ = nullptr;
    LogPacer refusal_log_{std::chrono::seconds(10)};
    LogPacer accept_error_log_{std::chrono::seconds(10)};
    int closes_since_trim_ = 0;
    std::atomic<std::thread::id> loop_thread_{};
    // When the last send ended (steady clock ticks), any thread's.
    std::atomic<std::int64_t> last_send_end_{0};

    std::mutex base_mutex_;  // guards base_, stop_requested_, listening state
    std::condition_variable listening_cv_;
    event_base* base_ = nullptr;
    bool stop_requested_ = false;
    bool listen_done_ = false;
    std::optional<int> bound_port_;
};

}  // namespace crest::comm
