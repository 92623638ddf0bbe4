#pragma once
// JSON texts of the teaching events: compact, members in ascending byte
// order of their keys, no line break anywhere (so nothing has to be stripped
// afterwards), non-ASCII characters written as UTF-8.

#include <json/value.h>

#include <string>

namespace lectern {

std::string WriteCompactJson(const Json::Value& value);

// The envelope every event shares: {"eventType": type, "jsonData": the inner
// object's compact text as one JSON string}.
std::string WrapEvent(const std::string& event_type, const Json::Value& inner);

}  // namespace lectern
