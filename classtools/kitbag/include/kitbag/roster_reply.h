#pragma once
// The platform's answer to the roster calls:
//
//   {"error": "0", "data": [{"UserID": "..", "UserName": "..", "PhotoPath": ".."}, ...]}
//
// "error" is read as text ("0" success); each member value is percent-encoded
// UTF-8. The shape is checked before anything is taken from it.

#include <string>
#include <string_view>
#include <vector>

namespace kitbag {

struct RosterEntry {
    std::string id;
    std::string name;
    std::string photo_path;
};

struct RosterReply {
    enum class Kind {
        kOk,      // "error" "0"; students holds "data" (a missing "data" is empty)
        kError,   // another "error" code, in error_code
        kNoJson,  // no JSON object, or "data" and its entries of the wrong shape
    };
    Kind kind = Kind::kNoJson;
    std::string error_code;
    std::vector<RosterEntry> students;
};

// Reads an answer. Values are percent-decoded, taken through the ANSI code
// page as the platform's other texts are, and cut to 259 characters.
RosterReply ParseRosterReply(std::string_view body);

}  // namespace kitbag
