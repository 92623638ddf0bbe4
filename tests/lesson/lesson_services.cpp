/*
 * Makes one MQTT broker serve a lesson as the platform's messaging service.
 * UseBrokerAsMessagingService builds an answer for each direction, has CompactJson write it and
 * PlatformAnswer pair it with its path and query, and gives it to the platform peer. Only when
 * both are taken does it write the broker's account to the settings.
 */
#include "lesson_services.h"

#include <json/json.h>

#include "msgservice_peer/broker_account.h"

namespace lesson {

crest::harness::FtpFixture::Options ClassroomShareOptions() {
    crest::harness::FtpFixture::Options options;
    options.encoding = "gbk";
    return options;
}

crest::harness::PeerAnswer PlatformAnswer(const std::string& path, const std::string& query,
                                          const std::string& body) {
    crest::harness::PeerAnswer answer;
    answer.path = path;
    answer.query = query;
    answer.body = body;
    return answer;
}

std::string CompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    // Empty indentation keeps jsoncpp's output on one line, and emitUTF8 stops it from escaping
    // non-ASCII text.
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value);
}

bool UseBrokerAsMessagingService(crest::harness::PlatformPeerFixture& platform,
                                 const crest::harness::MosquittoFixture& broker,
                                 std::string& error) {
    for (const char* kind : {"ZmqSend", "ZmqReceive"}) {
        Json::Value entry;
        entry["ServerNo"] = kind;
        entry["ServerIP"] = "127.0.0.1";
        entry["ServerPort"] = std::to_string(broker.port());
        Json::Value answer;
        answer["error"] = "0";
        answer["data"].append(entry);
        const crest::harness::PeerAnswer server =
            PlatformAnswer("/Orbhall/WebApi/Server.ashx",
                           std::string("method=GetServerInfo&params=") + kind, CompactJson(answer));
        // A refusal at the second kind leaves the first answer set, and the error names the query
        // refused.
        if (!platform.SetAnswer(server)) {
            error =
                "the platform peer took no answer for " + server.query + ": " + platform.error();
            return false;
        }
    }
    if (!crest::peer::ConfigureBrokerAccount(broker.user(), broker.password())) {
        error = "the broker's account could not be written to the settings";
        return false;
    }
    return true;
}

}  // namespace lesson
