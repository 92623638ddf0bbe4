/*
 * Parses the messages for students joining and leaving, applies them to the question context and
 * names the local photo files. Parsing takes fields from the right end of the message and logs a
 * format error if bars are missing. How an event is applied depends on RosterLoaded: with a roster
 * the set of students is fixed and only addresses change, without one students are added and
 * removed as they come and go.
 */
#include "kitbag/student_events.h"

#include "kitbag/operation_log.h"
#include "kitbag/start_text.h"

namespace kitbag {

namespace {

constexpr const char* kFormatError = "返回数据格式错误！";

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<StudentArrival> ParseStudentArrival(std::string_view text) {
    // Searching from the right means that whatever precedes the last three fields is ignored:
    // "T|A|7|N" gives address A, id 7 and name N.
    const auto name_at = text.rfind('|');
    // A bar at position 0 has nothing before it. Without this test, name_at - 1 would wrap to npos
    // and the search would find the same bar again.
    const auto id_at = name_at == std::string_view::npos || name_at == 0
                           ? std::string_view::npos
                           : text.rfind('|', name_at - 1);
    const auto address_at = id_at == std::string_view::npos || id_at == 0
                                ? std::string_view::npos
                                : text.rfind('|', id_at - 1);
    // A miss in an earlier search carries through to address_at, so this one test covers all
    // three.
    if (address_at == std::string_view::npos) {
        WriteOperationLog("%s", kFormatError);
        return std::nullopt;
    }
    StudentArrival arrival;
    arrival.address = std::string(text.substr(address_at + 1, id_at - address_at - 1));
    arrival.id = std::string(text.substr(id_at + 1, name_at - id_at - 1));
    arrival.name = std::string(text.substr(name_at + 1));
    return arrival;
}

std::optional<std::string> ParseStudentDeparture(std::string_view text) {
    const auto at = text.rfind('|');
    if (at == std::string_view::npos) {
        WriteOperationLog("%s", kFormatError);
        return std::nullopt;
    }
    // Only the text after the last bar counts: "T|A" gives "A", and a bar at the end gives an
    // empty string.
    return std::string(text.substr(at + 1));
}

ArrivalResult ApplyStudentArrival(QuestionContext& context, const StudentArrival& arrival) {
    ArrivalResult result;
    if (StudentRecord* record = context.Students.FindById(arrival.id)) {
        // A known student who connects again simply gets the new address; no second record is
        // made.
        record->StudentIP = arrival.address;
        result.outcome = ArrivalResult::kConnected;
        result.record = record;
        return result;
    }
    WriteOperationLog("非本班学生连接：%s", arrival.id.c_str());
    // With a roster loaded, an unknown student is logged but not added.
    if (context.RosterLoaded) return result;
    WriteOperationLog("本班学生列表为空 --> 增加学生：%s", arrival.id.c_str());
    result.outcome = ArrivalResult::kAdded;
    result.record = &context.Students.Add(arrival.id, arrival.name, arrival.address);
    return result;
}

DepartureResult ApplyStudentDeparture(QuestionContext& context, const std::string& address) {
    DepartureResult result;
    StudentRecord* record = nullptr;
    // Only finds the record. Removal waits until after the loop, because erasing inside it would
    // invalidate the iteration.
    for (const auto& r : context.Students)
        if (r->StudentIP == address) {
            record = r.get();
            break;
        }
    if (record == nullptr) return result;
    // Copied now because Remove below destroys the record; for the same reason the removed case
    // returns no record pointer.
    result.id = record->StudentID;
    if (context.RosterLoaded) {
        WriteOperationLog("学生端退出：%s  --> 本班学生清空IP", record->StudentID.c_str());
        record->StudentIP.clear();
        result.outcome = DepartureResult::kDisconnected;
        result.record = record;
        return result;
    }
    context.Students.Remove(record);
    result.outcome = DepartureResult::kRemoved;
    return result;
}

std::string PhotoExtension(std::string_view url) {
    // The query and fragment are cut first, so a dot or slash inside them is not taken for part of
    // the file name.
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    // The host is no part of the path: "http://example.com" has none.
    if (const auto scheme = path.find("://"); scheme != std::string_view::npos) {
        const auto start = path.find('/', scheme + 3);
        path = start == std::string_view::npos ? std::string_view() : path.substr(start);
    }
    const auto slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // Only the last path segment is searched, so a dot in a folder name gives no extension.
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::string();
    std::string extension;
    for (const char c : path.substr(dot + 1)) {
        // Stops at the first other character: "p.jpg!small" gives "jpg".
        if (!IsAlnum(c)) break;
        extension += c;
    }
    return extension;
}

std::string PhotoFile(const std::string& folder, const std::string& id, const std::string& url) {
    // Folder "f", id 7 and a URL ending in "a.png" give "f/7.png"; without an extension the file
    // is just "f/7".
    std::string file = folder + "/" + EscapeFileNamePart(id);
    const std::string extension = PhotoExtension(url);
    if (!extension.empty()) file += "." + extension;
    return file;
}

}  // namespace kitbag
