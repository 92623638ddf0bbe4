/*
 * Stands in for the student and tablet handlers by writing each call as one line of text: a short
 * label, then the arguments separated by spaces. Both classes can write to the same CallLog, which
 * then keeps the order of calls across them. Handlers that must return a reply give a fixed text,
 * by which a test can tell that the reply came from them.
 */
#pragma once
// Student and tablet handlers that record their calls, for tests.

#include <mutex>
#include <string>
#include <vector>

#include "comm/client_handlers.h"

namespace crest::comm::testing {

// The mutex lets handlers record on one thread while a test reads on another. The members are
// public, so a test that runs on a single thread can also clear calls directly.
struct CallLog {
    std::mutex mutex;
    std::vector<std::string> calls;
    void Add(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    // Returns a copy made under the lock, so the caller can look through it while more calls are
    // recorded.
    std::vector<std::string> All() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

class RecordingStudents : public StudentHandlers {
  public:
    // Only a reference is kept: the log has to outlive the handlers.
    explicit RecordingStudents(CallLog& log) : log_(log) {}
    void OnStudentInfo(const std::string& a, const std::string& id, const std::string& name,
                       const std::string& text) override {
        log_.Add("StudentInfo " + a + " " + id + " " + name + " " + text);
    }
    void OnStudentQuestion(const std::string& text) override { log_.Add("Question " + text); }
    std::string OnStudentLogin(const std::string& text) override {
        log_.Add("Login " + text);
        return "T|PT_StudentLoginReturn|1";
    }
    std::string OnQuestionAnswer(const std::string& group, const std::string& raw) override {
        // Records both forms of the answer, the quoted group form first and then the text as it
        // was received.
        log_.Add("Answer " + group + " " + raw);
        return "T|PT_QuestionAnswer|Received|2";
    }
    void OnStudentLeave(const std::string& who, const std::string& reason) override {
        log_.Add("Leave " + who + " " + reason);
    }
    void OnQuestionAgree(const std::string& text) override { log_.Add("Agree " + text); }
    void OnFileDownloadList(const std::string& command) override {
        log_.Add("FileDownloadList " + command);
    }

  private:
    CallLog& log_;
};

// Labels are not always the method's name: OnTabletDisconnect records "TabletGone" and
// ApplyTabletFileList "FileList". Tests compare with the label.
class RecordingTablets : public TabletHandlers {
  public:
    explicit RecordingTablets(CallLog& log) : log_(log) {}
    std::string OnTabletScanConnect(const std::string& text) override {
        log_.Add("ScanConnect " + text);
        return "MT|MT_GeneralConnect|x";
    }
    void OnTabletConnected(const std::string& text) override { log_.Add("Connected " + text); }
    void OnTabletUploadPhoto(const std::string& text) override { log_.Add("Photo " + text); }
    void OnTabletFileChange(const std::string& text) override { log_.Add("FileChange " + text); }
    void OnTabletDisconnect(const std::string& who) override { log_.Add("TabletGone " + who); }
    void OnMobileScreenExit(const std::string& text) override { log_.Add("ScreenExit " + text); }
    void OnMobileScreenStart(const std::string& text) override { log_.Add("ScreenStart " + text); }
    void ApplyTabletFileList(const std::string& text) override { log_.Add("FileList " + text); }

  private:
    CallLog& log_;
};

}  // namespace crest::comm::testing
