#pragma once
// The list of online students that the teacher program hands to the question
// window: a JSON array of objects with the text members "StudentIP",
// "StudentID" and "StudentName" (a missing member reads as "").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

struct OnlineStudent {
    std::string address;
    std::string id;
    std::string name;
};

// nullopt when the text is no JSON, or not an array of such objects (an
// element that is no object, or a member that is no text).
std::optional<std::vector<OnlineStudent>> ParseOnlineStudents(std::string_view json);

// Merges the online students into `list`: a listed id (exact case) takes the
// student's address; an unlisted one is logged and, only when no roster was
// loaded, appended.
void MergeOnlineStudents(const std::vector<OnlineStudent>& online, bool roster_loaded,
                         StudentList& list);

}  // namespace kitbag
