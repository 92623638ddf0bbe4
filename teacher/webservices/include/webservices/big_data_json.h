#pragma once
// JSON texts of the teaching events: compact, members in ascending byte
// order of their keys, non-ASCII characters written as UTF-8. The inner
// object has no line break (so nothing has to be stripped from "jsonData");
// the event's text ends with one line feed, as the platform's writer ends it.

#include <json/value.h>

#include <string>

namespace lectern {

std::string WriteCompactJson(const Json::Value& value);

// The envelope every event shares: {"eventType": type, "jsonData": the inner
// object's compact text as one JSON string}, then a line feed.
std::string WrapEvent(const std::string& event_type, const Json::Value& inner);

}  // namespace lectern
