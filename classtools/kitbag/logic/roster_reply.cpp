/*
 * Parses the platform's roster answer into students or an error code. It is all or nothing: one
 * malformed student discards those already read, so callers do not see a partial roster.
 */
#include "kitbag/roster_reply.h"

#include "common/http/url_codec.h"
#include "json_text.h"
#include "kitbag/helpers.h"
#include "platform/text/codepage.h"

namespace kitbag {

namespace {

// Roster texts are kept to 259 characters (UTF-16 units), never cutting one.
constexpr std::size_t kMaxCharacters = 259;

// Percent-decoded, through the ANSI code page as the platform's texts are.
std::string RosterText(const std::string& value) {
    return CutToUtf16Units(crest::text::AnsiToUtf8(crest::http::UrlDecode(value)), kMaxCharacters);
}

}  // namespace

RosterReply ParseRosterReply(std::string_view body) {
    RosterReply reply;
    const auto root = ReadJson(body);
    if (!root || !root->isObject()) return reply;
    const Json::Value& error = (*root)["error"];
    // JsonCpp cannot convert arrays or objects to a string and would throw. The number 0 and the
    // text "0" both pass as success, while a missing member reads as an empty code and counts as
    // an error.
    if (error.isArray() || error.isObject()) return reply;
    reply.error_code = error.asString();
    if (reply.error_code != "0") {
        reply.kind = RosterReply::Kind::kError;
        return reply;
    }
    const Json::Value& data = (*root)["data"];
    // Missing or null data is accepted and gives a successful roster without students.
    if (!data.isNull() && !data.isArray()) return reply;
    for (const Json::Value& element : data) {
        if (!element.isObject()) return {};
        const auto id = TextMember(element, "UserID");
        const auto name = TextMember(element, "UserName");
        const auto photo = TextMember(element, "PhotoPath");
        // Returns a fresh reply, which drops both the students gathered so far and the error code.
        if (!id || !name || !photo) return {};
        reply.students.push_back({RosterText(*id), RosterText(*name), RosterText(*photo)});
    }
    reply.kind = RosterReply::Kind::kOk;
    return reply;
}

}  // namespace kitbag
