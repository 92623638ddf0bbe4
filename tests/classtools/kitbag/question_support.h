#pragma once
// What the questioning tests share: the daily log's text, a fresh context,
// and stand-ins for the platform calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kitbag/operation_log.h"
#include "kitbag/question_context.h"
#include "kitbag/start_parameters.h"

namespace kitbag::test {

// Every line of the daily log files in the current log folder.
inline std::string LogText() {
    std::string text;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(LogFolder(), ec)) {
        if (entry.path().filename().string().rfind("Kitbag_", 0) != 0) continue;
        std::ifstream in(entry.path());
        std::stringstream s;
        s << in.rdbuf();
        text += s.str();
    }
    return text;
}

// Removes a log folder with its files.
inline void ClearLog(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// The context as a process that never opened the question window has it.
inline void ResetContext(QuestionContext& context) {
    context.PlatformUrl.clear();
    context.HostThreadId = 0;
    context.LastQuestionFile.clear();
    context.ShowLastQuestion = false;
    context.Classroom = {};
    context.RosterLoaded = true;
    context.Students.Clear();
    context.QuestionList.clear();
    context.AnswerMode.clear();
    context.AskTempFolder.clear();
}

// Platform calls that answer from fixed results and record what they were
// asked; the posts are recorded, not sent.
struct FakePlatform {
    int course_result = 0;  // >= 1 fills the list with that many students
    int class_result = -4;
    bool token_valid = true;
    std::vector<std::string> calls;
    std::vector<std::string> prompts;
    std::vector<std::string> posts;

    static int Fill(int result, StudentList& list) {
        if (result < 0) return result;
        list.Clear();
        for (int i = 0; i < result; ++i)
            list.Add("ST00" + std::to_string(i + 1), "学生" + std::to_string(i + 1));
        return result;
    }

    StartServices Services() {
        StartServices s;
        s.course_students = [this](const std::string& url, const std::string& token,
                                   const std::string& id, StudentList& list) {
            calls.push_back("course " + url + " " + token + " " + id);
            return Fill(course_result, list);
        };
        s.class_students = [this](const std::string& url, const std::string& token,
                                  const std::string& id, StudentList& list) {
            calls.push_back("class " + id);
            return Fill(class_result, list);
        };
        s.token_check = [this](const std::string&, const std::string& token) {
            calls.push_back("token " + token);
            return token_valid;
        };
        s.prompt = [this](const std::string& message) { prompts.push_back(message); };
        s.post = [this](std::string command, std::string target) {
            posts.push_back(command + "->" + target);
        };
        return s;
    }
};

}  // namespace kitbag::test
