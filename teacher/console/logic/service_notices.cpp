#include "console/service_notices.h"

#include <json/json.h>

#include <memory>

#include "base/text_helpers.h"
#include "comm/service_messages.h"

namespace lectern {
namespace {

using crest::comm::kAskTeacherStartCode;
using crest::comm::kRemoteCommandCode;
using crest::comm::kTabletPairingCode;
using crest::comm::kUnusedNoticeCode;
using Action = ServiceNotice::Action;

constexpr const char* kMobileConnectWord = "MT_MobileConnect";

// The pairing request of a notice's text, when it is one.
bool ReadPairing(std::string_view text, ServiceNotice& notice) {
    std::string cleaned = CleanPairingText(text);
    const auto fields = SplitString(cleaned, '|');
    if (fields.size() < 3 || fields[1] != kMobileConnectWord) return false;
    notice.action = Action::kTabletKeyConnect;
    notice.text = std::move(cleaned);
    return true;
}

// A member read as text: strings as they are, numbers and Booleans in their
// text form, anything else (objects, arrays) not at all.
bool MemberText(const Json::Value& object, const char* name, std::string& text) {
    const Json::Value& value = object[name];
    if (value.isNull()) return false;
    if (value.isString()) {
        text = value.asString();
        return true;
    }
    if (value.isBool() || value.isNumeric()) {
        text = value.asString();
        return true;
    }
    return false;
}

}  // namespace

std::string CleanPairingText(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (const char c : text)
        if (c != '"' && c != ' ') cleaned += c;
    return cleaned;
}

ServiceNotice ReadSubscribedMessage(const tagMsgFrame& frame, int server_version) {
    ServiceNotice notice;
    notice.log_title = "ZMQ Receive：";
    notice.log_text = frame.topic + ":" + frame.body;
    if (frame.topic == kAskTeacherStartCode) {
        if (crest::comm::ExchangesTeacherStart(server_version))
            notice.action = Action::kResendTeacherStart;
    } else if (frame.topic == kTabletPairingCode) {
        ReadPairing(frame.body, notice);
    }
    return notice;
}

ServiceNotice ReadLiveCourseMessage(std::string_view payload, int server_version,
                                    std::string_view room_id) {
    ServiceNotice notice;
    if (payload.size() > kMaxNoticeBytes) return notice;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 64;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(payload.data(), payload.data() + payload.size(), &root, &errors) ||
            !root.isObject()) {
            return notice;
        }
    } catch (const Json::Exception&) {
        return notice;  // nested deeper than the stack limit: the reader throws
    }
    std::string type;
    std::string operation;
    if (!MemberText(root, "MQTTType", type)) return notice;
    MemberText(root, "Operation", operation);

    const auto logged = [&] {
        notice.log_title = "MQTT Receive:";
        notice.log_text = std::string(payload);
    };
    if (type == kAskTeacherStartCode) {
        if (!crest::comm::ExchangesTeacherStart(server_version)) return notice;
        logged();
        notice.action = Action::kResendTeacherStart;
    } else if (type == kTabletPairingCode) {
        logged();
        ReadPairing(operation, notice);
    } else if (type == kUnusedNoticeCode) {
        logged();
    } else if (type == kRemoteCommandCode) {
        logged();
        const auto fields = SplitString(operation, '|');
        // An empty room id is no classroom's: without a classroom record the
        // console's own room id is empty too.
        if (fields.size() == 2 && !room_id.empty() && fields[1] == room_id) {
            notice.action = Action::kRemoteCommand;
            notice.text = fields[0];
        }
    }
    return notice;
}

}  // namespace lectern
