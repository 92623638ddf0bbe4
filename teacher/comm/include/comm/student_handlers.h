#pragma once
// The hub's handlers of what students do in class: introduce themselves,
// leave, sign in for the roll call, answer a quiz, ask a question (with
// pictures) or ask for praise, and the live-course cloud's questions. They
// keep the classroom's student, roll-call and question lists, tell the
// messaging service, and reach windows only by posts: the tool windows by
// their titles, the praise pop-up through the owner, which shows it on the
// GUI thread.
//
// The student texts come on the classroom server's thread, the cloud's on
// the chat thread. A handler never holds a list's lock while it sends,
// posts or calls the platform.

#include <string>

#include "comm/client_handlers.h"
#include "comm/msg_send_data.h"

namespace crest::comm {

class CCommunicate;

class CStudentHandlers final : public StudentHandlers {
  public:
    explicit CStudentHandlers(CCommunicate& hub) : hub_(hub) {}

    // A student (re)introduces itself: its one entry is added or updated.
    void OnStudentInfo(const std::string& address, const std::string& student_id,
                       const std::string& student_name, const std::string& handler_text) override;
    void OnStudentLeave(const std::string& who, const std::string& reason) override;
    void OnStudentQuestion(const std::string& handler_text) override;
    std::string OnStudentLogin(const std::string& handler_text) override;
    std::string OnQuestionAnswer(const std::string& group_form, const std::string& raw) override;
    void OnQuestionAgree(const std::string& handler_text) override;
    void OnFileDownloadList(const std::string& command) override;
    void OnCloudChatMessage(const Json::Value& event) override;

  private:
    // The photo of `student_id` from its platform record, downloaded into the
    // run's StudentData folder; empty when there is none.
    std::string FetchStudentPhoto(const std::string& student_id);
    // A question joins the list; the messaging service and the lecture's
    // windows are told.
    void PublishQuestion(const StudentQuestionItem& item);

    CCommunicate& hub_;
};

// "intCheck" of the video booth's key is "1": questions and praise are
// reported to the messaging service.
bool ReportsToMessagingService();

}  // namespace crest::comm
