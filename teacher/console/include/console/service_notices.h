#pragma once
// What a notice of the messaging service asks of the console, read from the
// bytes alone: a ZeroMQ message {topic, body} of the subscription of
// platform 5101, or an MQTT payload {"MQTTType":..,"Operation":..} of the
// live-course topic. The reading is pure; ServiceRelay carries it out.
//
//   MSST00  the service wants the teacher-start text again (only where the
//           platform exchanges it: up to 5302, and 6300)
//   PADM00  a tablet pairs by key: "MT|MT_MobileConnect|..." with at least
//           three fields, quotes and blanks removed
//   TU0000  logged only
//   VC0000  (MQTT) "word|room id": the word becomes a remote command when
//           the room id is this classroom's and not empty

#include <string>
#include <string_view>

#include "msgpush/msg_service.h"

namespace lectern {

struct ServiceNotice {
    enum class Action { kNone, kResendTeacherStart, kTabletKeyConnect, kRemoteCommand };
    Action action = Action::kNone;
    std::string text;  // the cleaned pairing text, or the command word
    // The communication-log line the notice gets; none when the title is empty.
    std::string log_title;
    std::string log_text;
};

// The longest MQTT payload that is read; longer ones are dropped.
inline constexpr std::size_t kMaxNoticeBytes = 64 * 1024;

ServiceNotice ReadSubscribedMessage(const tagMsgFrame& frame, int server_version);
ServiceNotice ReadLiveCourseMessage(std::string_view payload, int server_version,
                                    std::string_view room_id);

// The pairing text without its double quotes and blanks.
std::string CleanPairingText(std::string_view text);

}  // namespace lectern
