#pragma once
// A pupil signed in: the teacher program posts it with WM_TOOL_WND_MSG to the
// class module's "RollCallWnd" (the receiver frees it). One record on both
// sides, so the typed payload matches.

#include <string>

namespace crest {

struct RollCallReply {
    std::string address;     // the pupil client's address
    std::string student_id;  // the pupil's user ID
    std::string empty;       // always empty
    bool operator==(const RollCallReply&) const = default;
};

}  // namespace crest
