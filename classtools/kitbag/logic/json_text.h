#pragma once
// Reading JSON from outside the library: jsoncpp's reader in its forgiving
// default form, with the shape checks that keep jsoncpp from throwing.

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

namespace kitbag {

// The first JSON value of the text (text after it is ignored); nullopt when
// there is none, also for a value nested too deeply to read.
std::optional<Json::Value> ReadJson(std::string_view text);

// A member that must be a text when present: the text, "" for a missing or
// null member, nullopt for any other type.
std::optional<std::string> TextMember(const Json::Value& object, const char* name);

}  // namespace kitbag
