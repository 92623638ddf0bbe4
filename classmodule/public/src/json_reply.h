#pragma once
// Reading the platform's JSON replies: parsing that never throws and member
// reads that give a default for a member of another type.

#include <json/value.h>

#include <string>
#include <string_view>

namespace deskpanel {

// False when the text is not one complete JSON value.
bool ParseJson(std::string_view text, Json::Value* out);

// A member of an object; null for a missing member or when `value` is no object.
const Json::Value& MemberOf(const Json::Value& value, const char* name);
// A text member: a string as it stands, an integer in decimal, else empty.
std::string TextOf(const Json::Value& value, const char* name);
// An element of an array (null past its end or when `value` is no array).
const Json::Value& ElementOf(const Json::Value& value, Json::ArrayIndex index);
// The elements of an array member ("data", "List"); none when it is no array.
const Json::Value& ArrayOf(const Json::Value& value, const char* name);

}  // namespace deskpanel
