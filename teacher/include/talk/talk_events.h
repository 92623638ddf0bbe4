#pragma once
// The chat event records {Code, Params} that the chat client hands to its
// listeners, and the conversions of what the chat server sends into them:
// room nicks, delay stamps and message bodies. Pure functions of their input.

#include <json/value.h>

#include <ctime>
#include <optional>
#include <string>

namespace lectern::talk {

// {"Code": "service_event", "Params": {"Type": type, "Remark": remark}}
Json::Value ServiceEvent(const std::string& type, const std::string& remark);

// A room participant's nick "prefix&Id&Name": the text up to the first '&'
// is dropped; Id runs to the next '&' and Name is the rest.
struct Participant {
    std::string id;
    std::string name;
};
Participant ParticipantOfNick(const std::string& nick);

// The sender of a room message by its nick: SenderId before the first '&',
// SenderName after it.
struct Sender {
    std::string id;
    std::string name;
};
Sender SenderOfNick(const std::string& nick);

// SendTime of a message without a delay stamp: the local time `now` as
// "%Y-%m-%d %H:%M:%S".
std::string SendTimeNow(std::time_t now);
// SendTime of stored history: the stamp ("2021-11-16T02:05:03.120Z") cut
// before its first '.', read as a date and time, plus 8 hours, written
// without leading zeros and with the month's English abbreviation
// ("2021-Nov-16 10:5:3"). Empty for a stamp that holds no date and time.
std::string SendTimeOfStamp(const std::string& stamp);

// The body of a chat message as its JSON object: empty unless it parses to
// a non-empty object holding "MessageType" and "MessageBody". `parse_error`
// tells a body that is not JSON at all from JSON of another shape.
std::optional<Json::Value> MessageObject(const std::string& body, bool* parse_error = nullptr);

// {"Code": "msg_event", "Params": object + SenderId, SenderName, SendTime}
Json::Value MessageEvent(Json::Value object, const std::string& sender_id,
                         const std::string& sender_name, const std::string& send_time);

// {"Code": "room_event", "Params": {Id, Name[, Type]}}; `type` empty: none.
Json::Value RoomEvent(const Participant& who, const std::string& type);

// The decimal port of a chat server's port text; -1 when it is none.
int PortNumber(const std::string& text);

}  // namespace lectern::talk
