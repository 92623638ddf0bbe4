/*
 * Parses text into a JSON tree and reads members from it, by reference except for text. A failed
 * lookup yields a shared null or empty array, so calls can be chained without checks between them.
 * A reference to a found member lasts only as long as the parsed tree.
 */
#include "json_reply.h"

#include <json/reader.h>

#include <memory>

namespace deskpanel {
namespace {

const Json::Value& Null() {
    // Static, because callers hold a reference to it after the return.
    static const Json::Value null;
    return null;
}

const Json::Value& EmptyArray() {
    static const Json::Value empty(Json::arrayValue);
    return empty;
}

}  // namespace

bool ParseJson(std::string_view text, Json::Value* out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The reader throws on nesting beyond its stack limit; that becomes a plain false here.
    try {
        return reader->parse(text.data(), text.data() + text.size(), out, &errors);
    } catch (...) {
        return false;
    }
}

const Json::Value& MemberOf(const Json::Value& value, const char* name) {
    if (!value.isObject()) return Null();
    const Json::Value* found = value.find(name, name + std::char_traits<char>::length(name));
    return found ? *found : Null();
}

std::string TextOf(const Json::Value& value, const char* name) {
    const Json::Value& member = MemberOf(value, name);
    if (member.isString()) return member.asString();
    // Also true for a real without a fraction: 3.0 gives "3", while 3.5 ends as empty text.
    if (member.isInt64()) return std::to_string(member.asInt64());
    if (member.isUInt64()) return std::to_string(member.asUInt64());
    return {};
}

const Json::Value& ElementOf(const Json::Value& value, Json::ArrayIndex index) {
    if (!value.isArray() || index >= value.size()) return Null();
    return value[index];
}

const Json::Value& ArrayOf(const Json::Value& value, const char* name) {
    const Json::Value& member = MemberOf(value, name);
    return member.isArray() ? member : EmptyArray();
}

}  // namespace deskpanel
