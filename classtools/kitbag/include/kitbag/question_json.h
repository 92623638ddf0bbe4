#pragma once
// The JSON texts the questioning writes. The styled form (the start command,
// the last-question file) has three-space indentation, " : " between name and
// value, members in byte order of their names, characters as they are and a
// final line feed; the compact form (the answer upload) has no blanks, the
// same order and characters, and a final line feed. jsoncpp's own styled
// writer would indent with tabs and write non-ASCII characters as \u
// escapes, which the students' programs and the platform do not read.

#include <json/value.h>

#include <string>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

std::string StyledJson(const Json::Value& value);
std::string CompactJson(const Json::Value& value);

// The questions of the start command: one object per question with
// "Content", "Index", "OptionsNum", "QueAnswer", "QueTitle", "QueType" and
// "StuAnswer", in list order.
std::string StartQuestionsJson(const std::vector<QuestionRecord>& questions);

}  // namespace kitbag
