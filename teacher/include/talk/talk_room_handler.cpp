/*
 * Turns chat-room callbacks into events for the owning client and a head count for the console
 * window. A presence change updates the locked participant map, posts the count if a console is
 * found, then dispatches a room event. A message passes the echo check and the JSON check before
 * it is dispatched with its sender and send time. The remaining callbacks write a log line and
 * change no state here.
 */
#include "talk/talk_room_handler.h"

#include <glog/logging.h>
#include <gloox/delayeddelivery.h>
#include <gloox/mucroom.h>

#include <ctime>

#include "common/titles/window_titles.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "talk/talk_client.h"
#include "talk/talk_events.h"

namespace lectern::talk {
namespace {

crest::win::Hwnd FindConsole() {
    // The broadcast console wins when both exist; the group console is looked up only if it is
    // absent. With neither, the result is null and the caller posts nothing.
    if (const auto hwnd =
            crest::win::FindWindow(crest::titles::kConsoleClass, crest::titles::kBroadcastConsole))
        return hwnd;
    return crest::win::FindWindow(crest::titles::kConsoleClass, crest::titles::kGroupConsole);
}

}  // namespace

std::optional<Json::Value> ReceivedMessageObject(const std::string& body) {
    bool parse_error = false;
    // Separates malformed JSON, which sets parse_error, from JSON that yields no object; both
    // return an empty optional.
    auto object = MessageObject(body, &parse_error);
    if (parse_error) {
        LOG(ERROR) << "parse json error. str_in:" << body;
    } else if (!object) {
        LOG(INFO) << "Message error.";
    }
    return object;
}

std::string SendTimeOf(const gloox::Message& message) {
    // when() is null for a live message, so only delayed ones carry their own time; an unreadable
    // stamp falls through to the current time.
    if (const gloox::DelayedDelivery* delay = message.when()) {
        const std::string time = SendTimeOfStamp(delay->stamp());
        if (!time.empty()) return time;
        LOG(WARNING) << "A chat message's delay stamp holds no time: " << delay->stamp();
    }
    return SendTimeNow(std::time(nullptr));
}

void TalkRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom*,
                                                   const gloox::MUCRoomParticipant participant,
                                                   const gloox::Presence& presence) {
    const std::string nick = participant.nick ? participant.nick->resource() : std::string();
    const Participant who = ParticipantOfNick(nick);
    std::string type;
    std::size_t count = 0;
    {
        // The lock ends before the post and the dispatch, so a listener that calls
        // ParticipantCount() does not deadlock on this non-recursive mutex.
        std::lock_guard lock(mutex_);
        if (presence.presence() == gloox::Presence::Available) {
            type = "join";
            // Keyed by id, so a repeated join updates the name without counting twice.
            participants_[who.id] = who.name;
        } else if (presence.presence() == gloox::Presence::Unavailable) {
            type = "leave";
            participants_.erase(who.id);
        }
        // Leaves one entry out: three entries give 2. The empty check keeps the unsigned
        // subtraction from wrapping.
        count = participants_.empty() ? 0 : participants_.size() - 1;
    }
    if (const auto console = FindConsole()) {
        crest::win::PostMessage(console, kUserOnlineMessage, count, 0);
        LOG(INFO) << "PostMessage WM_USER_ONLINE_MSG:" << kUserOnlineMessage
                  << " unread_msg_:" << count;
    }
    owner_->DispatchRoomEvent(RoomEvent(who, type));
}

void TalkRoomHandler::handleMUCMessage(gloox::MUCRoom*, const gloox::Message& msg, bool) {
    const std::string sender = msg.from().resource();
    if (!msg.when() && sender == nick_) return;
    auto object = ReceivedMessageObject(msg.body());
    if (!object) return;
    const Sender from = SenderOfNick(sender);
    owner_->DispatchRoomEvent(
        MessageEvent(std::move(*object), from.id, from.name, SendTimeOf(msg)));
}

bool TalkRoomHandler::handleMUCRoomCreation(gloox::MUCRoom* room) {
    LOG(INFO) << "handleMUCRoomCreation() " << room->name();
    // True tells gloox to accept the default configuration for the new room.
    return true;
}

void TalkRoomHandler::handleMUCSubject(gloox::MUCRoom*, const std::string& nick,
                                       const std::string& subject) {
    LOG(INFO) << "handleMUCSubject() " << nick << " " << subject;
}

void TalkRoomHandler::handleMUCInviteDecline(gloox::MUCRoom*, const gloox::JID& invitee,
                                             const std::string& reason) {
    LOG(INFO) << "handleMUCInviteDecline() " << invitee.full() << " " << reason;
}

void TalkRoomHandler::handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) {
    LOG(INFO) << "handleMUCError() room:" << room->name() << " error:" << error;
}

void TalkRoomHandler::handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
                                    const gloox::DataForm*) {
    LOG(INFO) << "handleMUCInfo() room:" << room->name() << " features:" << features
              << " name:" << name;
}

void TalkRoomHandler::handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) {
    LOG(INFO) << "handleMUCItems() room:" << room->name() << " ItemList.size:" << items.size();
}

// Counts every map entry, so it is one more than the number posted to the console unless the map
// is empty.
std::size_t TalkRoomHandler::ParticipantCount() const {
    std::lock_guard lock(mutex_);
    return participants_.size();
}

}  // namespace lectern::talk
