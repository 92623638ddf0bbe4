/*
 * Converts the chat server's text into the JSON records that listeners receive. MessageObject's
 * result, a sender from SenderOfNick and a time from SendTimeNow or SendTimeOfStamp fit together
 * in MessageEvent, as ParticipantOfNick's result does in RoomEvent. Unusable stamps, bodies and
 * ports come back as an empty value or -1.
 */
#include "talk/talk_events.h"

#include <json/reader.h>

#include <charconv>
#include <cstdio>
#include <memory>

namespace lectern::talk {

Json::Value ServiceEvent(const std::string& type, const std::string& remark) {
    Json::Value event;
    event["Code"] = "service_event";
    event["Params"]["Type"] = type;
    event["Params"]["Remark"] = remark;
    return event;
}

// "T&42&Ann&Lee" gives Id "42" and Name "Ann&Lee"; without any '&' the whole nick is the Id.
Participant ParticipantOfNick(const std::string& nick) {
    const auto first = nick.find('&');
    const std::string rest = first == std::string::npos ? nick : nick.substr(first + 1);
    const auto second = rest.find('&');
    if (second == std::string::npos) return {rest, ""};
    return {rest.substr(0, second), rest.substr(second + 1)};
}

// Unlike ParticipantOfNick, this keeps the prefix: "T&42&Ann" gives Id "T" and Name "42&Ann".
Sender SenderOfNick(const std::string& nick) {
    const auto first = nick.find('&');
    if (first == std::string::npos) return {nick, ""};
    return {nick.substr(0, first), nick.substr(first + 1)};
}

std::string SendTimeNow(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string SendTimeOfStamp(const std::string& stamp) {
    const std::string cut = stamp.substr(0, stamp.find('.'));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char t = 0;
    // All seven fields must be read; text after the seconds, such as a "Z", is ignored. The
    // compact form "20211116T02:05:03" fails at the first '-' and gives an empty result.
    if (std::sscanf(cut.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &year, &month, &day, &t, &hour,
                    &minute, &second) != 7 ||
        (t != 'T' && t != ' ') || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60 || year < 1400) {
        return {};
    }
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    // timegm reads the fields as UTC whatever the process's time zone, and the shift carries over
    // into day, month and year: "2021-12-31T18:05:03Z" becomes "2022-Jan-1 2:5:3".
    const std::time_t utc = timegm(&when) + 8 * 3600;
    std::tm shifted{};
    if (!gmtime_r(&utc, &shifted)) return {};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%d-%s-%d %d:%d:%d", shifted.tm_year + 1900,
                  kMonths[shifted.tm_mon], shifted.tm_mday, shifted.tm_hour, shifted.tm_min,
                  shifted.tm_sec);
    return text;
}

std::optional<Json::Value> MessageObject(const std::string& body, bool* parse_error) {
    if (parse_error) *parse_error = false;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    bool parsed = false;
    // Some input, such as nesting beyond the reader's limit, throws instead of returning false;
    // both count as a parse error.
    try {
        parsed = reader->parse(body.data(), body.data() + body.size(), &value, nullptr);
    } catch (const Json::Exception&) {
        parsed = false;
    }
    if (!parsed) {
        if (parse_error) *parse_error = true;
        return std::nullopt;
    }
    // isObject comes first because isMember must not be called on an array or a plain value.
    // parse_error stays false here.
    if (!value.isObject() || value.empty() || !value.isMember("MessageType") ||
        !value.isMember("MessageBody")) {
        return std::nullopt;
    }
    return value;
}

Json::Value MessageEvent(Json::Value object, const std::string& sender_id,
                         const std::string& sender_name, const std::string& send_time) {
    // Set on top of the body's own keys, so these replace fields of the same name that a message
    // brought along.
    object["SenderId"] = sender_id;
    object["SenderName"] = sender_name;
    object["SendTime"] = send_time;
    Json::Value event;
    event["Code"] = "msg_event";
    event["Params"] = std::move(object);
    return event;
}

Json::Value RoomEvent(const Participant& who, const std::string& type) {
    Json::Value event;
    event["Code"] = "room_event";
    event["Params"]["Id"] = who.id;
    event["Params"]["Name"] = who.name;
    if (!type.empty()) event["Params"]["Type"] = type;
    return event;
}

int PortNumber(const std::string& text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // "5222" passes; "5222x" stops before the end, "" and " 5222" do not start with a digit, and
    // "70000" is out of range.
    if (error != std::errc() || end != text.data() + text.size() || port <= 0 || port > 65535)
        return -1;
    return port;
}

}  // namespace lectern::talk
