// The platform's teaching-event service: takes one event envelope
// {"eventType": code, "jsonData": the event's JSON object as a text} per POST.
// Tests read what arrived from the peer's request record; the answer tells a
// well-formed envelope (200) from a malformed one (400).
#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <memory>
#include <string>

#include "endpoint_table.h"

namespace {

using crest::peer::Request;
using crest::peer::Response;

bool ParseObject(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["strictRoot"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors) && out.isObject();
}

Response Answer(int status, const std::string& message) {
    Response r;
    r.status = status;
    Json::Value body(Json::objectValue);
    body["StatusCode"] = status;
    body["Msg"] = message;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    r.body = Json::writeString(writer, body);
    return r;
}

Response PostOne(const Request& req) {
    Json::Value envelope;
    if (!ParseObject(req.body, envelope)) return Answer(400, "body is not a JSON object");
    if (envelope.size() != 2 || !envelope["eventType"].isString() ||
        !envelope["jsonData"].isString()) {
        return Answer(400, "an event has exactly eventType and jsonData, both texts");
    }
    Json::Value event;
    if (!ParseObject(envelope["jsonData"].asString(), event)) {
        return Answer(400, "jsonData is not a JSON object");
    }
    return Answer(200, "成功");
}

}  // namespace

PEER_ENDPOINT_GROUP(bigdata) { table.add("POST", "/api/IndepedentEvent/PostOne", PostOne); }
