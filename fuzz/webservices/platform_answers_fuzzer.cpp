// Feeds a platform answer to the web client's readers: the first byte picks
// the JSON or the XML readers, the rest is the answer's body as it came.
// Whatever comes, the readers give a value or nothing, never throw, and what
// they give holds together.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json_answer.h"
#include "xml_answer.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void ReadJson(const std::string& text) {
    const auto answer = lectern::ParseJsonObject(text);
    if (!answer) return;
    Check(answer->isObject());
    lectern::PassesRestSuccess(*answer);
    for (const std::string& name : answer->getMemberNames()) {
        // The readers take the names the code knows, which hold no NUL.
        if (name.find('\0') != std::string::npos) continue;
        std::string value = "untouched";
        const bool read = lectern::JsonText(*answer, name.c_str(), value);
        const Json::Value& member = (*answer)[name];
        Check(read == !(member.isObject() || member.isArray()));
        if (!read) Check(value == "untouched");
        const auto present = lectern::JsonTextIfPresent(*answer, name.c_str());
        if (present && read) Check(*present == value);
        lectern::LeadingInt(read ? value : name);
    }
    // The compact form reads back as the same value.
    const auto again = lectern::ParseJsonObject(lectern::CompactJson(*answer));
    Check(again && *again == *answer);
}

void ReadXml(const std::string& text) {
    lectern::ReadStringArray(text);
    lectern::ReadRootString(text);
    lectern::ReadStringItems(text);
    lectern::ReadFirstElementText(text);
    lectern::ReadFirstElementFields(text);
    if (const auto items = lectern::ReadItemList(text)) {
        for (const auto& fields : *items) {
            for (const auto& [name, value] : fields) Check(!name.empty());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        ReadXml(text);
    } else {
        ReadJson(text);
    }
    return 0;
}
