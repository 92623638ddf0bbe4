#include "callprogram/question_text.h"

#include <json/value.h>

#include "base/text_helpers.h"
#include "common/log/mask.h"
#include "webservices/big_data_json.h"

namespace lectern {

std::string BuildQuestionParameterText(const QuestionTextInput& in) {
    const std::string* c = in.current_class.texts;
    const bool scheduled = !in.lesson.ScheduleID.empty();
    std::string text = "http://" + in.platform_ip + ":" + in.platform_port + "/$" + in.token + "$" +
                       c[0] + "$" + std::to_string(in.net_thread) + "$" + in.log_folder;
    text += "$" + (scheduled ? in.lesson.ScheduleID : std::string()) + "#";
    for (int i = 2; i < 6; ++i) text += c[i] + "#";
    text += in.user_id + "#" + in.user_name + "#" + c[0] + "#" + c[1] + "#" +
            (scheduled ? in.lesson.ClassHourNO : std::string()) + "#" +
            (scheduled ? in.lesson.ClassHourName : std::string());
    return text;
}

std::string BuildQuestionStudentsJson(const std::vector<QuestionStudent>& students) {
    Json::Value list;  // stays null without students
    for (const QuestionStudent& student : students) {
        Json::Value entry(Json::objectValue);
        // Each value passes through the ANSI code page, as the window reads it.
        entry["StudentIP"] = AnsiToWide(WideToAnsi(student.StudentIP));
        entry["StudentID"] = AnsiToWide(WideToAnsi(student.StudentID));
        entry["StudentName"] = AnsiToWide(WideToAnsi(student.StudentName));
        list.append(entry);
    }
    return WriteCompactJson(list) + "\n";
}

std::string StudyLevelText(const std::string& level_code) {
    for (const char* university : {"1", "2", "6", "7", "9"}) {
        if (level_code == university) return "大学";
    }
    return "中小学";
}

std::string MaskTokenIn(std::string text, const std::string& token) {
    if (token.empty()) return text;
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + crest::log::kMasked.size())) {
        text.replace(at, token.size(), crest::log::kMasked);
    }
    return text;
}

}  // namespace lectern
