#pragma once
// Students who join and leave while the composing window is open, as the
// teacher program reports them, and where their photos are kept.
//
//   arrival:   "...PS_StudentInfo...|<address>|<id>|<name>"  (the last three fields)
//   departure: "EnetDisconnect|<address>"                   (the text after the last '|')

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

struct StudentArrival {
    std::string address;
    std::string id;
    std::string name;
};

// nullopt (after the log line "返回数据格式错误！") when the text has fewer than
// three '|'.
std::optional<StudentArrival> ParseStudentArrival(std::string_view text);
std::optional<std::string> ParseStudentDeparture(std::string_view text);

// A listed id takes the address (its name stays); an unknown id is appended
// only when no platform roster was loaded. Logged as the window logs it.
struct ArrivalResult {
    enum Outcome { kConnected, kAdded, kRefused } outcome = kRefused;
    StudentRecord* record = nullptr;  // the record connected or added
};
ArrivalResult ApplyStudentArrival(QuestionContext& context, const StudentArrival& arrival);

// The first record with this address: with a roster it keeps its place and
// loses the address, without one it leaves the list (the record is freed).
struct DepartureResult {
    enum Outcome { kNone, kDisconnected, kRemoved } outcome = kNone;
    std::string id;                   // the student's id
    StudentRecord* record = nullptr;  // kDisconnected: the record, still listed
};
DepartureResult ApplyStudentDeparture(QuestionContext& context, const std::string& address);

// The extension of a photo address: the letters and digits after the last
// '.' of the last part of its path (query and fragment left out); "" when
// there are none.
std::string PhotoExtension(std::string_view url);

// Where a student's photo is kept: `folder`/<escaped id>[.<extension>]. An
// id holding '/' or ".." stays inside the folder.
std::string PhotoFile(const std::string& folder, const std::string& id, const std::string& url);

}  // namespace kitbag
