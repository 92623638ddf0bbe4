#pragma once
// The course room's events: participants joining and leaving (and the
// console told how many others are present, WM_USER_ONLINE_MSG), and room
// messages as "msg_event" records; the teacher's own echo is dropped unless
// it is stored history.

#include <gloox/message.h>
#include <gloox/mucroomhandler.h>

#include <json/value.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace lectern::talk {

class TalkClient;

// The console's message with the number of other participants in wParam.
inline constexpr unsigned kUserOnlineMessage = 2095;

// A received message's body as its JSON object; a body that is not JSON, or
// JSON without "MessageType" and "MessageBody", is logged and gives none.
std::optional<Json::Value> ReceivedMessageObject(const std::string& body);

// SendTime of a received message: its delay stamp when it has one, else now.
std::string SendTimeOf(const gloox::Message& message);

class TalkRoomHandler final : public gloox::MUCRoomHandler {
  public:
    TalkRoomHandler(TalkClient* owner, std::string nick) : owner_(owner), nick_(std::move(nick)) {}

    void handleMUCParticipantPresence(gloox::MUCRoom* room,
                                      const gloox::MUCRoomParticipant participant,
                                      const gloox::Presence& presence) override;
    void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& msg, bool priv) override;
    bool handleMUCRoomCreation(gloox::MUCRoom* room) override;
    void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick,
                          const std::string& subject) override;
    void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee,
                                const std::string& reason) override;
    void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
    void handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
                       const gloox::DataForm* info_form) override;
    void handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) override;

    std::size_t ParticipantCount() const;

  private:
    TalkClient* owner_;
    const std::string nick_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> participants_;  // Id -> Name
};

}  // namespace lectern::talk
