#pragma once
// The texts the in-class question window is opened with:
//
//   parameter text:
//     http://ip:port/ $ token $ course-class id $ message thread $ log folder
//     $ S # class 3 # class 4 # class 5 # class 6 # user id # user name
//       # class 1 # class 2 # T1 # T2
//   with S, T1, T2 the schedule's ScheduleID, ClassHourNO and ClassHourName
//   when it has a ScheduleID, else empty;
//
//   students: a JSON array of {"StudentID", "StudentIP", "StudentName"}
//   written compactly with a line feed at the end, or "null" and a line feed
//   when there are none.

#include <string>
#include <vector>

#include "console/shell_bindings.h"

namespace lectern {

struct QuestionTextInput {
    std::string platform_ip;
    std::string platform_port;
    std::string user_id;
    std::string user_name;
    std::string token;
    QuestionClass current_class;
    QuestionLesson lesson;
    ThreadId net_thread = 0;
    std::string log_folder;
};

std::string BuildQuestionParameterText(const QuestionTextInput& input);
std::string BuildQuestionStudentsJson(const std::vector<QuestionStudent>& students);

// The textbook chooser's study level for a level code: "大学" for the codes
// 1, 2, 6, 7 and 9, "中小学" for every other.
std::string StudyLevelText(const std::string& level_code);

// `text` with every occurrence of `token` masked, for the log.
std::string MaskTokenIn(std::string text, const std::string& token);

}  // namespace lectern
