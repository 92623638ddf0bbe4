// Message bodies, nicks and delay stamps from the chat server, through the
// chat client's event conversion and the log masking.
#include <cstddef>
#include <cstdint>
#include <string>

#include "talk/talk_events.h"
#include "talk/talk_log_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The input's first line is the nick and the stamp, the rest the body.
    const auto line = input.find('\n');
    const std::string head = input.substr(0, line);
    const std::string body = line == std::string::npos ? std::string() : input.substr(line + 1);

    const auto who = lectern::talk::ParticipantOfNick(head);
    const auto sender = lectern::talk::SenderOfNick(head);
    const std::string time = lectern::talk::SendTimeOfStamp(head);
    bool parse_error = false;
    if (auto object = lectern::talk::MessageObject(body, &parse_error)) {
        const Json::Value event =
            lectern::talk::MessageEvent(std::move(*object), sender.id, sender.name, time);
        (void)event.toStyledString();
    }
    (void)lectern::talk::RoomEvent(who, "join");
    (void)lectern::talk::MaskSecrets(body, head);
    (void)lectern::talk::PortNumber(head);
    return 0;
}
