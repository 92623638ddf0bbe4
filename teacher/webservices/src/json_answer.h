#pragma once
// Readers of the JSON answers of the web API and the REST services.

#include <json/value.h>

#include <optional>
#include <string>

#include "record_fields.h"

namespace lectern {

// The web API's answer: {"error": text, "data": array of objects or a value}.
using WebApiAnswer = Json::Value;
// The REST services' answer: {"code": 0 on success, "message": "Success",
// "data": object or array}.
using RestAnswer = Json::Value;

// The answer as a JSON object; nullopt when it does not parse or is no object.
std::optional<Json::Value> ParseJsonObject(const std::string& text);

// A member of `object` as text: a string as it is, a number in decimal, a
// Boolean as "true" / "false", missing or null as empty. False (and `text`
// untouched) for an object or an array, or when `object` is not an object.
bool JsonText(const Json::Value& object, const char* key, std::string& text);

// The member as text, or nullopt when missing or of the wrong kind.
std::optional<std::string> JsonTextIfPresent(const Json::Value& object, const char* key);

// The leading decimal digits of a text (with an optional sign) as a number;
// 0 when there are none.
int LeadingInt(const std::string& text);

// Fills a record from the members named in `table`; false when `object` is
// not an object or a member is of the wrong kind.
template <class Record>
bool RecordFromJson(const Json::Value& object, const FieldTable<Record>& table, Record& record) {
    if (!object.isObject()) return false;
    Record filled;
    for (const auto& [name, member] : table) {
        if (!JsonText(object, name, filled.*member)) return false;
    }
    record = std::move(filled);
    return true;
}

// The REST success test: "code" the integer 0, "message" "Success" or
// "Success.", and a "data" member.
bool PassesRestSuccess(const RestAnswer& answer);

// A compact JSON text: no blanks, no line breaks, UTF-8 as it is, keys in
// ascending order.
std::string CompactJson(const Json::Value& value);

}  // namespace lectern
