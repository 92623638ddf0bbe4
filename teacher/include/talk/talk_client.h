#pragma once
// The live course's chat client: connects the teacher to the school's XMPP
// server, joins the course's room in its conference service, and turns what
// arrives into chat event records (talk_events.h) for its listeners.
//
// Threads: every library callback, and so every listener call, runs on the
// run thread while it holds one receive lock. Calls from other threads that
// go into the library (joining or leaving the room, removing handlers,
// disconnecting) take that lock too, between two bounded receives, so the
// library never runs on two threads at once. Each listener table has its own
// mutex, held while its callbacks run: a listener must not register or
// remove listeners of the client that calls it.

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace gloox {
class Client;
class MUCRoom;
}  // namespace gloox

namespace lectern::talk {

class TalkConnectionListener;
class TalkDiscoHandler;
class TalkLogHandler;
class TalkRoomHandler;
class TalkSessionHandler;

// The system's CA bundle: the certificates a chat server's is checked against.
inline constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

struct TalkOptions {
    std::string ca_file = kSystemCaBundle;
    // The longest one receive holds the receive lock.
    std::chrono::microseconds receive_wait{50000};
};

using TalkCallback = std::function<void(const Json::Value&)>;

// The receive lock of a library client and its run thread: callers from
// other threads get it between two receives.
class ReceiveLock {
  public:
    // Runs `call` under the lock (also from inside a callback on the run thread).
    template <class Call>
    auto With(Call&& call) {
        ++waiting_;
        std::unique_lock lock(mutex_);
        --waiting_;
        turn_.notify_all();
        return call();
    }
    // The run thread's receive: waits until no caller waits, then runs
    // `receive` under the lock.
    template <class Body>
    auto Receive(Body&& receive) {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [this] { return waiting_.load() == 0; });
        return receive();
    }

  private:
    std::recursive_mutex mutex_;
    std::condition_variable_any turn_;
    std::atomic<int> waiting_{0};
};

class TalkClient {
  public:
    explicit TalkClient(TalkOptions options = {});
    ~TalkClient();
    TalkClient(const TalkClient&) = delete;
    TalkClient& operator=(const TalkClient&) = delete;

    // Logs in as user@host/display_name and starts the run thread. The room
    // nick is prefix&user&display_name. False when the connection could not
    // be started.
    bool Connect(const std::string& user, const std::string& display_name,
                 const std::string& nick_prefix, const std::string& password,
                 const std::string& host, const std::string& port,
                 const std::string& conference_domain);
    // The run thread's body: receives until the connection ends.
    void Run();
    // Joins room@conference/nick (the room name in lower case) and asks for
    // the room's information and items.
    void JoinRoom(const std::string& room);
    // Leaves the room, removes the handlers, disconnects and joins the run
    // thread. True when the client is disconnected and its run thread has
    // ended (also when it never connected). False, with nothing done, when
    // called by a listener on the run thread: the library's loop cannot be
    // torn down under it, nor can the thread wait for its own end.
    bool Disconnect();

    // Listeners of the client (connection and private messages); an id that
    // is there already keeps its callback.
    void RegisterCallback(int id, TalkCallback callback);
    void UnregisterCallback(int id);
    // Listeners of the room (presence, room messages, room lists).
    void RegisterRoomCallback(int id, TalkCallback callback);
    void UnregisterRoomCallback(int id);
    // Calls every callback of the table in ascending id order, under its mutex.
    void DispatchClientEvent(const Json::Value& event);
    void DispatchRoomEvent(const Json::Value& event);

    // ---- for the handlers (run thread) ----
    const std::string& RoomNick() const { return room_nick_; }
    const std::string& Password() const { return password_; }
    const std::string& CaFile() const { return options_.ca_file; }
    gloox::Client* Client() { return client_.get(); }

  private:
    struct Listeners {
        std::mutex mutex;
        std::map<int, TalkCallback> callbacks;
    };
    static void Dispatch(Listeners& table, const Json::Value& event);

    const TalkOptions options_;
    std::string user_;
    std::string room_nick_;
    std::string conference_domain_;
    std::string password_;
    Listeners client_listeners_;
    Listeners room_listeners_;

    // Handlers outlive the library objects that call them (destroyed after).
    std::shared_ptr<TalkDiscoHandler> disco_handler_;
    std::shared_ptr<TalkConnectionListener> connection_listener_;
    std::shared_ptr<TalkLogHandler> log_handler_;
    std::shared_ptr<TalkSessionHandler> session_handler_;
    std::shared_ptr<TalkRoomHandler> room_handler_;
    std::shared_ptr<gloox::Client> client_;
    std::shared_ptr<gloox::MUCRoom> room_;
    bool room_left_ = false;

    ReceiveLock receive_lock_;
    std::thread run_thread_;
};

}  // namespace lectern::talk
