/*
 * Stands in for a student in the chat tests. The order of use is Start, wait for Connected, Join,
 * wait for Joined, and only then send. The thread begun by Start does the receiving, and the
 * library calls the callbacks from there, while the test thread's calls take the same lock,
 * because both work on one gloox client. The callbacks store their news in atomics, so a test can
 * poll the getters without that lock.
 */
#pragma once
// A remote listener of the live course, on gloox as the teacher's client: it
// logs in to the chat server, joins the course room under its own nick,
// sends room messages and private messages, and keeps what it is told.
// Its library client runs on its own thread, under a receive lock.

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/message.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomhandler.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "talk/talk_client.h"

namespace lectern::talk::testing {

class RemoteListener : public gloox::ConnectionListener, public gloox::MUCRoomHandler {
  public:
    // user@domain/resource with `password`, to 127.0.0.1:port.
    RemoteListener(const std::string& user, const std::string& domain, const std::string& resource,
                   const std::string& password, int port)
        : client_(gloox::JID(user + "@" + domain + "/" + resource), password, port) {
        // Connects to this address while the JID keeps its domain, so the domain needs no name
        // lookup.
        client_.setServer("127.0.0.1");
        client_.registerConnectionListener(this);
    }
    // The thread uses the members, so it has to be joined before they are destroyed.
    ~RemoteListener() override { Stop(); }

    bool Start() {
        // With false, connect does not run the receive loop itself; the thread below has to call
        // recv.
        if (!client_.connect(false)) return false;
        thread_ = std::thread([this] {
            gloox::ConnectionError error = gloox::ConnNoError;
            // The timeout of recv is in microseconds: 20000 is 20 ms. A quiet connection still
            // returns ConnNoError, so stop_ is looked at again after each short wait.
            while (error == gloox::ConnNoError && !stop_)
                error = lock_.Receive([&] { return client_.recv(20000); });
        });
        return true;
    }
    void Stop() {
        // The flag comes before the join, or the loop would not end. Not to be called from a
        // callback, which would make the thread join itself. The flag is never reset, so an object
        // serves for one Start.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        lock_.With([&] {
            // Leaving needs the connection, so it comes before the disconnect. A second Stop finds
            // no room and no thread to join.
            if (room_) room_->leave();
            room_.reset();
            client_.disconnect();
        });
    }
    bool Connected() const { return connected_; }
    // The JID has the form room@service/nick; its resource part is the nick. Joining again
    // replaces the earlier room object.
    void Join(const std::string& room_jid_with_nick) {
        lock_.With([&] {
            room_ =
                std::make_unique<gloox::MUCRoom>(&client_, gloox::JID(room_jid_with_nick), this);
            room_->join();
        });
    }
    // Keeps the room object, unlike Stop.
    void Leave() {
        lock_.With([&] {
            if (room_) room_->leave();
        });
    }
    void SayInRoom(const std::string& body) {
        // Needs an earlier Join, since room_ is null until then.
        lock_.With([&] { room_->send(body); });
    }
    void SayTo(const std::string& full_jid, const std::string& body) {
        lock_.With([&] {
            gloox::Message message(gloox::Message::Chat, gloox::JID(full_jid), body);
            client_.send(message);
        });
    }
    int Joined() const { return joined_; }
    // Others of the room seen leaving it (their presence "unavailable").
    int OthersGone() const { return others_gone_; }

    // ---- library callbacks ----
    void onConnect() override { connected_ = true; }
    void onDisconnect(gloox::ConnectionError) override { connected_ = false; }
    bool onTLSConnect(const gloox::CertInfo&) override { return true; }
    void handleMUCParticipantPresence(gloox::MUCRoom*, const gloox::MUCRoomParticipant p,
                                      const gloox::Presence& presence) override {
        // Each presence flagged as our own raises joined_, so callers test Joined for more than
        // zero. A room sends it after those of the people already there.
        if (p.flags & gloox::UserSelf)
            ++joined_;
        else if (presence.presence() == gloox::Presence::Unavailable)
            ++others_gone_;
    }
    void handleMUCMessage(gloox::MUCRoom*, const gloox::Message&, bool) override {}
    // True accepts the default configuration when our join creates the room.
    bool handleMUCRoomCreation(gloox::MUCRoom*) override { return true; }
    void handleMUCSubject(gloox::MUCRoom*, const std::string&, const std::string&) override {}
    void handleMUCInviteDecline(gloox::MUCRoom*, const gloox::JID&, const std::string&) override {}
    void handleMUCError(gloox::MUCRoom*, gloox::StanzaError) override {}
    void handleMUCInfo(gloox::MUCRoom*, int, const std::string&, const gloox::DataForm*) override {}
    void handleMUCItems(gloox::MUCRoom*, const gloox::Disco::ItemList&) override {}

  private:
    gloox::Client client_;
    // Refers to client_, so it is declared after it and destroyed before it.
    std::unique_ptr<gloox::MUCRoom> room_;
    ReceiveLock lock_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> connected_{false};
    std::atomic<int> joined_{0};
    std::atomic<int> others_gone_{0};
};

}  // namespace lectern::talk::testing
