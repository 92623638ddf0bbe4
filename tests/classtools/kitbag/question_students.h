#pragma once
// The teacher program's student handlers as far as the questioning windows
// need them, until the program's own handlers are built: a student's
// introduction and departure go to "AskQuestionWnd", an answer's group form
// to "AnswerWnd", and the answer is acknowledged with its last "Index".

#include <json/reader.h>

#include <atomic>
#include <memory>
#include <string>

#include "comm/client_handlers.h"
#include "comm/command_text.h"
#include "comm/window_posts.h"
#include "platform/text/codepage.h"

namespace kitbag::test {

class QuestionStudents : public crest::comm::StudentHandlers {
  public:
    void OnStudentInfo(const std::string&, const std::string&, const std::string&,
                       const std::string& handler_text) override {
        crest::comm::PostToolWindowMsg("AskQuestionWnd", handler_text);
    }
    void OnStudentLeave(const std::string& who, const std::string& reason) override {
        std::string address = who;
        if (reason == "PS_StudentExitClass") {
            const auto fields = crest::comm::SplitString(who, ',');
            if (fields.size() == 2) address = fields[0];
        }
        crest::comm::PostToolWindowMsg("AskQuestionWnd", "EnetDisconnect|" + address);
    }
    std::string OnQuestionAnswer(const std::string& group_form, const std::string& raw) override {
        crest::comm::PostToolWindowMsg("AnswerWnd", group_form);
        ++answers;
        std::string reply = "T|PT_QuestionAnswer|Received|";
        const auto fields = crest::comm::SplitString(raw, '|');
        if (fields.empty()) return reply;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value value;
        const std::string& json = fields.back();
        try {
            if (reader->parse(json.data(), json.data() + json.size(), &value, nullptr) &&
                value.isArray() && !value.empty() && value[value.size() - 1].isObject() &&
                value[value.size() - 1]["Index"].isInt())
                reply += std::to_string(value[value.size() - 1]["Index"].asInt());
        } catch (const Json::Exception&) {
        }
        return reply;
    }

    std::atomic<int> answers{0};
};

}  // namespace kitbag::test
