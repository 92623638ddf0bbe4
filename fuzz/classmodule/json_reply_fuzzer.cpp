// Feeds a platform reply to the class module's JSON reader and walks it as
// the module's calls do: lists under "data", "Data" and "Data"."List", each
// entry's text members, nested "chapters". Whatever comes, parsing gives a
// value or fails without throwing, and every read gives a value of the
// kind asked for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json_reply.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr const char* kMembers[] = {"UserID", "UserName", "BookId", "UnionId", "Code", "Gender"};

void ReadEntries(const Json::Value& list, int depth) {
    Check(list.isArray());
    for (Json::ArrayIndex i = 0; i <= list.size(); ++i) {
        const Json::Value& entry = deskpanel::ElementOf(list, i);
        if (i == list.size()) Check(entry.isNull());
        for (const char* name : kMembers) {
            const Json::Value& member = deskpanel::MemberOf(entry, name);
            const std::string text = deskpanel::TextOf(entry, name);
            if (member.isString()) Check(text == member.asString());
            if (member.isObject() || member.isArray() || member.isNull()) Check(text.empty());
        }
        if (depth < 3) ReadEntries(deskpanel::ArrayOf(entry, "chapters"), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json::Value reply;
    if (!deskpanel::ParseJson(text, &reply)) return 0;
    ReadEntries(deskpanel::ArrayOf(reply, "data"), 0);
    ReadEntries(deskpanel::ArrayOf(reply, "Data"), 0);
    const Json::Value& inner = deskpanel::MemberOf(reply, "Data");
    ReadEntries(deskpanel::ArrayOf(inner, "List"), 0);
    deskpanel::TextOf(inner, "ResHttpServerRootUrl");
    return 0;
}
