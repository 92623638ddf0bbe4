/*
 * Receives one-to-one chat and passes it to the client's listeners. A new session is stored and
 * this object registers on it and its two filters; messages then arrive in handleMessage, which
 * shares its body parsing and send time with the room handler. Typing states and message events
 * are just logged.
 */
#include "talk/talk_session_handler.h"

#include <glog/logging.h>
#include <gloox/chatstatefilter.h>
#include <gloox/client.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>

#include "talk/talk_client.h"
#include "talk/talk_events.h"
#include "talk/talk_room_handler.h"

namespace lectern::talk {

void TalkSessionHandler::handleMessageSession(gloox::MessageSession* session) {
    LOG(INFO) << "got new session";
    // The old session must go before its pointer is overwritten. Its filters go with it, so their
    // pointers are simply replaced below; deleting them here would free them twice.
    if (session_ && owner_->Client()) owner_->Client()->disposeMessageSession(session_);
    session_ = session;
    session_->registerMessageHandler(this);
    event_filter_ = new gloox::MessageEventFilter(session_);
    event_filter_->registerMessageEventHandler(this);
    state_filter_ = new gloox::ChatStateFilter(session_);
    state_filter_->registerChatStateHandler(this);
}

void TalkSessionHandler::handleMessage(const gloox::Message& msg, gloox::MessageSession*) {
    const std::string body = msg.body();
    LOG(INFO) << "type:" << msg.subtype() << " subject:" << msg.subject() << " message:" << body
              << " thread id:" << msg.thread();
    auto object = ReceivedMessageObject(body);
    if (!object) return;
    // The id and name come straight from the JID: "17@host/Ann" gives "17" and "Ann". Room
    // messages take both from the nick instead.
    owner_->DispatchClientEvent(MessageEvent(std::move(*object), msg.from().username(),
                                             msg.from().resource(), SendTimeOf(msg)));
}

void TalkSessionHandler::handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) {
    LOG(INFO) << "received event:" << event << " from:" << from.full();
}

void TalkSessionHandler::handleChatState(const gloox::JID& from, gloox::ChatStateType state) {
    LOG(INFO) << "received state:" << state << " from:" << from.full();
}

}  // namespace lectern::talk
