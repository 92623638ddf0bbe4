#pragma once
// The answers of one student, as the teacher program hands them to the answer
// window: its group form of a "PS_QuestionAnswer" text,
//
//   "<sender>","PS_QuestionAnswer|<kind>|<id>|<name>|<answers JSON>"
//
// where the answers are a JSON array of {"Index", "QueType", "StuAnswer"}
// (the first JSON value counts; the closing '"' after it does not).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kitbag/question_context.h"

namespace kitbag {

// The answer text taken apart: the sender's address (between the first two
// '"', "" when the text has none), the kind after the first '|' and the rest
// (id, name and answers). nullopt (logged "返回数据格式错误！") when either '|'
// is missing.
struct AnswerText {
    std::string sender;
    std::string kind;
    std::string rest;
};
std::optional<AnswerText> SplitAnswerText(std::string_view text);

struct IntakeServices {
    // The answered count of the current question may have changed.
    std::function<void()> refresh_count;
    // A command to one student (CUIProInterface::PostThreadMsg).
    std::function<void(std::string command, std::string target)> post;
};

// Stores the answers of `rest` for the student it names, checked against the
// question at `current` (0-based in QuestionList). The student must be the
// sender: his record's address must be the sender's, or, for a record
// without one (or a student new to a class without roster), no other record
// may hold it (the record then takes it). "<id>|<name>" when taken, "" when
// refused; refusals that the student is told of go to the sender alone.
std::string SaveStuAnwerInfo(QuestionContext& context, const std::string& sender,
                             std::string_view rest, int current, const IntakeServices& services);

}  // namespace kitbag
