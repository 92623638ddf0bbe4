#pragma once
// Loading the question context from the question window's start text and
// the online-student list.

#include <functional>
#include <string>

#include "kitbag/question_context.h"

namespace kitbag {

// What loading the context calls outside itself; the defaults are the real
// platform calls and the question channel. The prompt has no default: the
// window level gives one.
struct StartServices {
    std::function<int(const std::string& url, const std::string& token, const std::string& id,
                      StudentList& list)>
        course_students;
    std::function<int(const std::string& url, const std::string& token, const std::string& id,
                      StudentList& list)>
        class_students;
    std::function<bool(const std::string& url, const std::string& token)> token_check;
    // Shows the message to the teacher and returns when it was dismissed.
    std::function<void(const std::string& message)> prompt;
    std::function<void(std::string command, std::string target)> post;

    static StartServices Default();
};

// 0 when the question window may open, -1 when not: fewer than four fields,
// or a login that has expired (the teacher is told, and the students get
// "T|PT_QuestionFinish"). Every step is written to the daily log, the token
// masked; the log folder is set from the start text first.
int LoadStartParameters(QuestionContext& context, const std::string& start_text,
                        const std::string& students_json, const StartServices& services);

}  // namespace kitbag
