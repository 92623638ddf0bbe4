/*
 * Runs one XMPP session on a thread of its own. Connect stores the login data, builds the library
 * client and its handlers, and starts the thread, which loops in Run over short receives. Handlers
 * called from there hand JSON events back through DispatchClientEvent and DispatchRoomEvent to the
 * two listener tables. JoinRoom and Disconnect enter the library under the same receive lock as
 * Run. Connect has to come before JoinRoom, which does nothing without a client.
 */
#include "talk/talk_client.h"

#include <glog/logging.h>
#include <gloox/client.h>
#include <gloox/disco.h>
#include <gloox/gloox.h>
#include <gloox/mucroom.h>

#include <algorithm>
#include <cctype>

#include "platform/thread/named_thread.h"
#include "talk/talk_connection_listener.h"
#include "talk/talk_disco_handler.h"
#include "talk/talk_events.h"
#include "talk/talk_log_handler.h"
#include "talk/talk_room_handler.h"
#include "talk/talk_session_handler.h"

namespace lectern::talk {

TalkClient::TalkClient(TalkOptions options) : options_(std::move(options)) {}

TalkClient::~TalkClient() { Disconnect(); }

bool TalkClient::Connect(const std::string& user, const std::string& display_name,
                         const std::string& nick_prefix, const std::string& password,
                         const std::string& host, const std::string& port,
                         const std::string& conference_domain) {
    // client_ stays set after Disconnect, so an object makes one connection attempt at most; a bad
    // port returns before it is set and leaves Connect open to another call.
    if (client_) {
        LOG(ERROR) << "The chat client is connected already";
        return false;
    }
    user_ = user;
    // Prefix "T", user "42" and name "Ann" give "T&42&Ann", which ParticipantOfNick splits back
    // into Id "42" and Name "Ann". A '&' in the prefix or user would move the split.
    room_nick_ = nick_prefix + "&" + user + "&" + display_name;
    conference_domain_ = conference_domain;
    password_ = password;

    const std::string jid = user + "@" + host + "/" + display_name;
    LOG(INFO) << "client jid:" << jid;
    const int port_number = PortNumber(port);
    if (port_number < 0) {
        LOG(ERROR) << "The chat server's port is no port number: " << port;
        return false;
    }
    client_ = std::make_shared<gloox::Client>(gloox::JID(jid), password, port_number);
    disco_handler_ = std::make_shared<TalkDiscoHandler>(this);
    connection_listener_ = std::make_shared<TalkConnectionListener>(this);
    log_handler_ = std::make_shared<TalkLogHandler>(this);
    session_handler_ = std::make_shared<TalkSessionHandler>(this);
    room_handler_ = std::make_shared<TalkRoomHandler>(this, room_nick_);

    // All of this precedes connect(), so that the handshake already meets the CA list and no early
    // event or log line misses its handler. The client gets raw pointers; the shared_ptr members
    // keep the handlers alive.
    client_->disco()->registerDiscoHandler(disco_handler_.get());
    client_->disco()->setVersion("ZIzod", gloox::GLOOX_VERSION, "");
    client_->disco()->setIdentity("client", "bot");
    client_->disco()->addFeature(gloox::XMLNS_CHAT_STATES);
    UseCaCertificates(*client_, host, options_.ca_file);
    client_->registerConnectionListener(connection_listener_.get());
    client_->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaAll,
                                              log_handler_.get());
    client_->registerMessageSessionHandler(session_handler_.get(), 0);

    // false asks for a non-blocking connect: the login itself goes on in Run's receives.
    if (!client_->connect(false)) {
        LOG(ERROR) << "The chat client could not connect to " << host << ":" << port;
        Disconnect();
        return false;
    }
    run_thread_ = crest::thread::StartNamed("talk-client", [this] { Run(); });
    return true;
}

void TalkClient::Run() {
    gloox::ConnectionError error = gloox::ConnNoError;
    const int wait = static_cast<int>(options_.receive_wait.count());
    while (error == gloox::ConnNoError) {
        // A receive that times out without data returns ConnNoError, so a quiet connection keeps
        // looping; another value ends the thread. With the default 50000 microseconds, a waiting
        // caller gets its turn after about 50 ms at most, plus the time the callbacks take.
        error = receive_lock_.Receive([&] { return client_->recv(wait); });
    }
    LOG(INFO) << "ce:" << error << " Run() exit.";
}

void TalkClient::JoinRoom(const std::string& room) {
    receive_lock_.With([&] {
        if (!client_) return;
        std::string name = room;
        // The unsigned char parameter matters: tolower on a negative char, as UTF-8 text can hold,
        // is undefined.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string jid = name + "@" + conference_domain_ + "/" + room_nick_;
        LOG(INFO) << "creat room jid:" << jid;
        if (room_ && !room_left_) room_->leave();
        room_ =
            std::make_shared<gloox::MUCRoom>(client_.get(), gloox::JID(jid), room_handler_.get());
        room_left_ = false;
        room_->join(gloox::Presence::Available, gloox::EmptyString, 0);
        room_->getRoomInfo();
        room_->getRoomItems();
    });
}

bool TalkClient::Disconnect() {
    // A listener runs inside the library's own loop, which cannot be torn
    // down under it, and the run thread cannot wait for its own end.
    if (run_thread_.joinable() && run_thread_.get_id() == std::this_thread::get_id()) {
        LOG(ERROR) << "The chat client cannot be disconnected from its own run thread";
        return false;
    }
    receive_lock_.With([&] {
        if (room_ && !room_left_) {
            room_->leave("");
            room_left_ = true;
        }
        if (client_) {
            client_->disco()->removeDiscoHandler(disco_handler_.get());
            // The listener goes before disconnect(), so a disconnect asked for here raises no
            // "disconnect" event.
            client_->removeConnectionListener(connection_listener_.get());
            client_->logInstance().removeLogHandler(log_handler_.get());
            client_->disconnect();
        }
    });
    // Joined outside the lock: Run needs it for its next receive, where it sees the closed
    // connection and ends. Holding it here would block both threads for good.
    if (run_thread_.joinable()) run_thread_.join();
    return !client_ || client_->state() == gloox::StateDisconnected;
}

void TalkClient::RegisterCallback(int id, TalkCallback callback) {
    std::lock_guard lock(client_listeners_.mutex);
    client_listeners_.callbacks.emplace(id, std::move(callback));
}

void TalkClient::UnregisterCallback(int id) {
    std::lock_guard lock(client_listeners_.mutex);
    client_listeners_.callbacks.erase(id);
}

void TalkClient::RegisterRoomCallback(int id, TalkCallback callback) {
    std::lock_guard lock(room_listeners_.mutex);
    room_listeners_.callbacks.emplace(id, std::move(callback));
}

void TalkClient::UnregisterRoomCallback(int id) {
    std::lock_guard lock(room_listeners_.mutex);
    room_listeners_.callbacks.erase(id);
}

void TalkClient::Dispatch(Listeners& table, const Json::Value& event) {
    std::lock_guard lock(table.mutex);
    for (const auto& [id, callback] : table.callbacks) {
        // A std::exception from one listener is logged here, so the ones after it still get the
        // event.
        try {
            callback(event);
        } catch (const std::exception& error) {
            LOG(ERROR) << "A chat listener failed: " << error.what();
        }
    }
}

void TalkClient::DispatchClientEvent(const Json::Value& event) {
    Dispatch(client_listeners_, event);
}

void TalkClient::DispatchRoomEvent(const Json::Value& event) { Dispatch(room_listeners_, event); }

}  // namespace lectern::talk
