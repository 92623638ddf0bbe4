// What the question window reads from outside: the platform's roster
// answers, the teacher program's online-student list and start text. The
// first byte picks the reader, the rest is its input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/log/mask.h"
#include "kitbag/online_students.h"
#include "kitbag/platform_calls.h"
#include "kitbag/roster_reply.h"
#include "kitbag/start_text.h"

namespace {

bool OnlyFileNameBytes(const std::string& name) {
    for (const char c : name)
        if (c == '/' || c == '\\' || c == '.') return false;
    return true;
}

void CheckStartText(const std::string& text) {
    const auto start = kitbag::ParseStartText(text);
    if (!start) return;
    if (start->fields.size() < 4) std::abort();
    kitbag::MapLogRoot(start->log_root, "/data");
    // The class id can never lead out of the log folder.
    if (!OnlyFileNameBytes(kitbag::EscapeFileNamePart(start->course_class_id))) std::abort();
    // A query value stays one value.
    const std::string encoded = kitbag::UrlEncodeKeepPunct(start->course_class_id);
    if (encoded.find_first_of("&=#?/ ") != std::string::npos) std::abort();
    // The token never survives its mask. One that holds the mask's own
    // character can be formed again from the mask and the text beside it
    // ("." before "***" for the token ".*"), which shows nothing of it.
    const std::string& token = start->token;
    if (!token.empty() && token.find_first_of(crest::log::kMasked) == std::string::npos &&
        kitbag::MaskToken(text, token).find(token) != std::string::npos)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            const kitbag::RosterReply reply = kitbag::ParseRosterReply(input);
            if (reply.kind != kitbag::RosterReply::Kind::kOk && !reply.students.empty())
                std::abort();
            break;
        }
        case 1:
            kitbag::ParseOnlineStudents(input);
            break;
        default:
            CheckStartText(input);
            break;
    }
    return 0;
}
