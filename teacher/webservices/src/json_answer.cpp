/*
 * Parses service answers into JSON values and reads members from them as text without trusting
 * their kind. Failures come back as nullopt or false, so callers can reject a malformed answer
 * without handling exceptions from the parse. JsonText is the basis of the other member readers:
 * it tells an absent value, which reads as empty text, from a wrong kind, which is an error.
 */
#include "json_answer.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cctype>
#include <climits>
#include <memory>

namespace lectern {

std::optional<Json::Value> ParseJsonObject(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return std::nullopt;
        }
    } catch (const Json::Exception&) {
        return std::nullopt;  // nested deeper than the reader's stack limit: it throws
    }
    if (!root.isObject()) return std::nullopt;
    return root;
}

bool JsonText(const Json::Value& object, const char* key, std::string& text) {
    if (!object.isObject()) return false;
    const Json::Value* member = object.find(key, key + std::char_traits<char>::length(key));
    if (member == nullptr || member->isNull()) {
        text.clear();
        return true;
    }
    // Has to come before asString, which throws for objects and arrays.
    if (member->isObject() || member->isArray()) return false;
    text = member->asString();
    return true;
}

std::optional<std::string> JsonTextIfPresent(const Json::Value& object, const char* key) {
    // The isMember test is needed because JsonText reports a missing member as empty text. A
    // member that is present but null still yields an empty string.
    if (!object.isObject() || !object.isMember(key)) return std::nullopt;
    std::string text;
    if (!JsonText(object, key, text)) return std::nullopt;
    return text;
}

int LeadingInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so the wider type cannot overflow. "2147483648" is clamped to
        // 2147483647, and with a minus sign it gives -2147483647. " -12ab" gives -12.
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

bool PassesRestSuccess(const RestAnswer& answer) {
    if (!answer.isObject()) return false;
    const Json::Value& code = answer["code"];
    // The type test comes first so that "0", 0.0, false or a missing code does not pass as zero.
    if (!(code.type() == Json::intValue || code.type() == Json::uintValue) || code.asInt64() != 0) {
        return false;
    }
    const Json::Value& message = answer["message"];
    if (!message.isString()) return false;
    const std::string text = message.asString();
    if (text != "Success" && text != "Success.") return false;
    return answer.isMember("data");
}

std::string CompactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

}  // namespace lectern
