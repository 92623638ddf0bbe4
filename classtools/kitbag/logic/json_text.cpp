/*
 * Wraps jsoncpp so that bad input comes back as nullopt, both when the parser reports an error and
 * when it throws.
 */
#include "json_text.h"

#include <json/reader.h>

#include <memory>

namespace kitbag {

std::optional<Json::Value> ReadJson(std::string_view text) {
    Json::CharReaderBuilder builder;  // comments allowed, text after the value ignored
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
            return std::nullopt;
    } catch (const Json::Exception&) {
        return std::nullopt;  // nested deeper than the reader's stack limit
    }
    return value;
}

std::optional<std::string> TextMember(const Json::Value& object, const char* name) {
    // The const lookup yields a null value for a missing name and inserts nothing. It needs an
    // object, so callers check isObject first.
    const Json::Value& member = object[name];
    if (member.isNull()) return std::string();
    if (!member.isString()) return std::nullopt;
    return member.asString();
}

}  // namespace kitbag
