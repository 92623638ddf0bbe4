/*
 * Reads the list of students who are online and brings their addresses into the class list.
 * Students are matched by id.
 */
#include "kitbag/online_students.h"

#include "json_text.h"
#include "kitbag/operation_log.h"

namespace kitbag {

// One malformed element rejects the whole list, while missing members become empty texts.
std::optional<std::vector<OnlineStudent>> ParseOnlineStudents(std::string_view json) {
    const auto root = ReadJson(json);
    if (!root || !root->isArray()) return std::nullopt;
    std::vector<OnlineStudent> students;
    for (const Json::Value& element : *root) {
        if (!element.isObject()) return std::nullopt;
        auto address = TextMember(element, "StudentIP");
        auto id = TextMember(element, "StudentID");
        auto name = TextMember(element, "StudentName");
        if (!address || !id || !name) return std::nullopt;
        students.push_back({std::move(*address), std::move(*id), std::move(*name)});
    }
    return students;
}

void MergeOnlineStudents(const std::vector<OnlineStudent>& online, bool roster_loaded,
                         StudentList& list) {
    for (const OnlineStudent& student : online) {
        if (StudentRecord* record = list.FindById(student.id)) {
            // Only the address is refreshed; the name in the class list stays.
            record->StudentIP = student.address;
            continue;
        }
        WriteOperationLog("非本班学生：%s", student.id.c_str());
        // A loaded roster is final, so strangers are only logged. Without one, the list is built
        // up from whoever is online.
        if (roster_loaded) continue;
        WriteOperationLog("本班学生列表为空 --> 增加学生：%s", student.id.c_str());
        list.Add(student.id, student.name, student.address);
    }
}

}  // namespace kitbag
