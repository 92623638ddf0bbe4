#include "webservices/big_data_json.h"

#include <json/writer.h>

namespace lectern {

std::string WriteCompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

std::string WrapEvent(const std::string& event_type, const Json::Value& inner) {
    Json::Value outer(Json::objectValue);
    outer["eventType"] = event_type;
    outer["jsonData"] = WriteCompactJson(inner);
    // The platform's writer ends the text with a line feed, and so does the event.
    return WriteCompactJson(outer) + '\n';
}

}  // namespace lectern
