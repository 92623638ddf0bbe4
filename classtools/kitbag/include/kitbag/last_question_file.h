#pragma once
// The last questions of a course class, kept so that a later lesson can ask
// them again: a JSON array with one object per question,
//
//   [
//      {
//         "Num" : 1,            the question's number
//         "OptionsNum" : 6,     4 to 6 options; 5 brings E back, 6 E and F
//         "QueTitle" : "...",
//         "QueType" : 0         0 single, 1 multiple choice, 2 short answer, 3 yes/no
//      }
//   ]
//
// stored in the ANSI code page with CR LF line ends (LF alone is read too).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kitbag/question_context.h"

namespace kitbag {

// The file's JSON text (UTF-8, LF line ends).
std::string LastQuestionsJson(const std::vector<QuestionRecord>& questions);

// The questions of the file's JSON, numbers taken as they stand; an empty list
// for an empty array. nullopt when the text is no JSON, or not an array of
// objects whose "Num", "QueType" and "OptionsNum" are whole numbers and whose
// "QueTitle" is a text (a missing member reads as 0 or "").
std::optional<std::vector<QuestionRecord>> ParseLastQuestions(std::string_view json);

// The questions of the file's bytes (ANSI code page, CR LF or LF).
std::optional<std::vector<QuestionRecord>> ParseLastQuestionFile(std::string_view bytes);

enum class SaveOutcome {
    kNoFile,        // no file is kept for this class
    kDefaultState,  // one question without text: nothing written, the file stays
    kWritten,
    kFailed,
};
// Replaces the file with the questions (a failed write leaves the old file).
SaveOutcome SaveLastQuestions(const std::string& path,
                              const std::vector<QuestionRecord>& questions);

// The questions of the file; nullopt for a missing, unreadable or malformed
// file (logged as "题目信息 --> Json文件解析失败！").
std::optional<std::vector<QuestionRecord>> LoadLastQuestions(const std::string& path);

}  // namespace kitbag
