#include "lesson_services.h"

#include <json/json.h>

#include "msgservice_peer/broker_account.h"

namespace lesson {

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
        crest::harness::PeerAnswer server;
        server.path = "/Orbhall/WebApi/Server.ashx";
        server.query = std::string("method=GetServerInfo&params=") + kind;
        server.body = Json::writeString(Json::StreamWriterBuilder(), answer);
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
