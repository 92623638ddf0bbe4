// The hub's reports to the school's messaging service.
#include "comm/service_messages.h"
#include "base/local_time.h"
#include "comm/communicate.h"
#include "msgpush/msg_service.h"
#include "platform/text/codepage.h"
#include "webservices/publisher_launch.h"

namespace crest::comm {

// The service's version picks the channel: by request first, by publication otherwise. A version
// that fits neither drops the message here without a log line.
void CCommunicate::SendServiceMessage(const std::string& code, const std::string& text) {
    const int version = owner_.MessagingService().server_version;
    if (SendsByRequest(version)) {
        SendZmqMessage(code, text);
    } else if (SendsByPublication(version)) {
        PublishMqttMessage(code, text);
    }
}

void CCommunicate::SendMtMessage(const std::string& text) {
    SendServiceMessage(kTeacherCode, text);
}

// A requester is built for each call from the endpoint the owner gives at that moment. The reply's
// text is dropped; callers get just the requester's verdict.
bool CCommunicate::RequestService(const std::string& message) {
    lectern::MsgRequester requester(owner_.MessagingService().send_endpoint,
                                    settings_.service_requests);
    std::string reply;
    return requester.Request({message, {}}, reply);
}

bool CCommunicate::SendZmqMessage(const std::string& code, const std::string& text) {
    // Texts are UTF-8 inside the program already, as the request wants them.
    const bool replied = RequestService(code + text);
    // The request carries code and text back to back, while this line puts a colon between them to
    // keep them apart for the reader.
    log_.Write(replied ? "ZMQ SUCCESS！" : "ZMQ FAILED！", code + ":" + text);
    return replied;
}

void CCommunicate::PublishServiceJson(const std::string& json) {
    lectern::StartPublishThread(owner_.MessagingService().send_endpoint, json,
                                settings_.publisher_folder);
}

// PublishServiceJson hands back no result, so the log line at the end records the JSON that was
// handed over, not an answer from the service.
void CCommunicate::PublishMqttMessage(const std::string& code, const std::string& text) {
    // The service reads this report's values in the ANSI code page.
    const std::string json = CompactJsonObject({{"MQTTType", crest::text::Utf8ToAnsi(code)},
                                                {"Operation", crest::text::Utf8ToAnsi(text)}});
    PublishServiceJson(json);
    log_.Write("MQTT SUCCESS！", json);
}

void CCommunicate::NotifyMaterialUpload(const std::string& course_key) {
    // A service reached by request gets no upload notice, and nothing is logged for it.
    if (!SendsByPublication(owner_.MessagingService().server_version)) return;
    const std::string json = CompactJsonObject(
        {{"MQTTType", kTeacherCode}, {"Operation", "upload"}, {"CourseID", course_key}});
    PublishServiceJson(json);
    log_.Write("MQTT SUCCESS！", json);
}

// Replaces whatever the caller's text held. The array's order is the message's order, so a new
// field in the middle would shift the ones after it. Each field brings its own '|' in front, so an
// empty one still keeps its place: the empty seventh field shows as two bars in a row.
void CCommunicate::BuildTeacherStartMessage(std::string& text) {
    const TeacherStartFields owner = owner_.TeacherStart();
    const std::string fields[] = {
        settings_.local_address,
        std::to_string(owner_.State().m_nTcpPort),
        owner.user_id,
        owner.user_name,
        owner.photo_path,
        owner.class_name,
        std::string(),  // the class pass phrase: always sent empty
        ftp_address_,
        settings_.ftp_port,
        settings_.ftp_user,
        settings_.ftp_password,
        owner.download_link,
        "1",
        settings_.http_port,
        owner.room_name,
        lectern::FormatLocalTime(1, lectern::CurrentLocalTime()),
    };
    text = "MT|MT_TeacherStart";
    for (const std::string& field : fields) text += "|" + field;
}

void CCommunicate::OnTabletKeyConnect(const std::string& text) {
    slots_.tablets->OnTabletKeyConnect(text);
}

}  // namespace crest::comm
