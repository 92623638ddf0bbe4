#pragma once
// The handlers the router hands client texts to. The student and tablet
// handler groups are written separately. The hub starts with its own student
// handlers (student_handlers.h); these defaults, which do nothing and answer
// empty texts, stand until a tablet group is installed, and for tests.

#include <string>

namespace Json {
class Value;
}

namespace crest::comm {

class StudentHandlers {
  public:
    virtual ~StudentHandlers() = default;
    virtual void OnStudentInfo(const std::string& address, const std::string& student_id,
                               const std::string& student_name, const std::string& handler_text) {}
    virtual void OnStudentQuestion(const std::string& handler_text) {}
    // "T|PT_StudentLoginReturn|" + 0 or 1, or empty for a malformed text.
    virtual std::string OnStudentLogin(const std::string& handler_text) { return {}; }
    // "T|PT_QuestionAnswer|Received|" + the answered index.
    virtual std::string OnQuestionAnswer(const std::string& group_form, const std::string& raw) {
        return {};
    }
    // `who` is a registered address (disconnects) or a handler text ("PS_StudentExitClass").
    virtual void OnStudentLeave(const std::string& who, const std::string& reason) {}
    virtual void OnQuestionAgree(const std::string& handler_text) {}
    // The file download list passed the message thread.
    virtual void OnFileDownloadList(const std::string& command) {}
    // A chat event of the live course's cloud ({"Code", "Params"}), on the chat thread.
    virtual void OnCloudChatMessage(const Json::Value& event) {}
};

class TabletHandlers {
  public:
    virtual ~TabletHandlers() = default;
    // The connect data ("MT|MT_GeneralConnect|..."), or empty for a malformed text.
    virtual std::string OnTabletScanConnect(const std::string& handler_text) { return {}; }
    virtual void OnTabletConnected(const std::string& handler_text) {}
    // A tablet asks to pair by key through the messaging service: the
    // cleaned "MT|MT_MobileConnect|..." text (on the service's threads).
    virtual void OnTabletKeyConnect(const std::string& text) {}
    virtual void OnTabletUploadPhoto(const std::string& handler_text) {}
    virtual void OnTabletFileChange(const std::string& handler_text) {}
    // `who` is a registered address (disconnects) or a handler text ("MP_DISCONNECT_PC").
    virtual void OnTabletDisconnect(const std::string& who) {}
    virtual void OnMobileScreenExit(const std::string& handler_text) {}
    virtual void OnMobileScreenStart(const std::string& handler_text) {}
    virtual void ApplyTabletFileList(const std::string& handler_text) {}
    // The lesson's materials to the current tablet (after they or the shown
    // file changed).
    virtual void SendGeneralFileList() {}
    // The console stopped showing the cast: the tablet is told to stop casting.
    virtual void SendScreenCastExit() {}
};

}  // namespace crest::comm
