#pragma once
// What the lecture screen asks of the classroom hub: tell the students what
// is shown, send the paired tablet the material list, start and stop the
// premium recording, start the live course's material upload, and whether
// students' questions wait unread. The program's hub serves it through
// MakeConsoleLectureHub; tests and other parts' tests use
// RecordingLectureHub.
//
// UI thread only.

#include <memory>
#include <string>

#include "console/call_log.h"

namespace lectern {

class ConsoleOwner;

class LectureHub {
  public:
    virtual ~LectureHub() = default;
    // Tells the students what is shown now; an empty name and path say that
    // nothing is. The hub keeps the text for students who join later.
    virtual void BroadcastDataShow(const std::string& name, const std::string& path) = 0;
    // Sends the lesson's material list to the paired tablet, if any.
    virtual void SendGeneralFileList() = 0;
    // Kind 1 starts (or keeps) the premium recording, kind 2 stops it.
    virtual void SwitchPremiumRecording(int kind) = 0;
    // Starts the live course's upload of the lesson materials.
    virtual void StartMaterialUpload() = 0;
    // True while the students' question list is longer than what the
    // teacher has seen.
    virtual bool HasUnreadQuestions() const = 0;
};

// The console's hub (CCommunicate) as the lecture screen reaches it; the
// unread questions are the console's question list against what the
// question window was given.
std::unique_ptr<LectureHub> MakeConsoleLectureHub(ConsoleOwner& console);

// Records every call in `log` as "hub.<Name>(<args>)".
class RecordingLectureHub : public LectureHub {
  public:
    explicit RecordingLectureHub(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

    bool unread_questions = false;  // what HasUnreadQuestions answers

    void BroadcastDataShow(const std::string& name, const std::string& path) override;
    void SendGeneralFileList() override;
    void SwitchPremiumRecording(int kind) override;
    void StartMaterialUpload() override;
    bool HasUnreadQuestions() const override { return unread_questions; }

  private:
    std::shared_ptr<CallLog> log_;
};

}  // namespace lectern
