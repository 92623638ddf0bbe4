#include "lecture/lecture_hub.h"

#include <glog/logging.h>

#include "comm/communicate.h"
#include "console/cast_area.h"
#include "console/console_owner.h"

namespace lectern {
namespace {

// The hub's lecture-screen calls; those whose handlers are not built yet
// are written to the main log.
class ConsoleLectureHub : public LectureHub {
  public:
    explicit ConsoleLectureHub(ConsoleOwner& console) : console_(console) {}
    void BroadcastDataShow(const std::string& name, const std::string& path) override {
        // The file the lecture shows now: the tablet's list marks it.
        {
            crest::comm::ClassroomState& classroom = console_.Classroom();
            std::lock_guard lock(classroom.materials_mutex);
            classroom.m_strShownFile = path;
        }
        NotInBuild("BroadcastDataShow(" + name + ", " + path + ")");
    }
    void SendGeneralFileList() override {
        if (crest::comm::CCommunicate* hub = console_.Hub()) hub->SendGeneralFileList();
    }
    void SwitchPremiumRecording(int kind) override {
        SwitchConsolePremiumRecording(console_, kind);
    }
    void StartMaterialUpload() override { NotInBuild("StartMaterialUpload"); }
    bool HasUnreadQuestions() const override { return false; }

  private:
    ConsoleOwner& console_;
    static void NotInBuild(const std::string& call) {
        LOG(INFO) << "Classroom hub: " << call << " is not part of this build";
    }
};

}  // namespace

std::unique_ptr<LectureHub> MakeConsoleLectureHub(ConsoleOwner& console) {
    return std::make_unique<ConsoleLectureHub>(console);
}

void RecordingLectureHub::BroadcastDataShow(const std::string& name, const std::string& path) {
    log_->Add("hub.BroadcastDataShow(" + name + ", " + path + ")");
}

void RecordingLectureHub::SendGeneralFileList() { log_->Add("hub.SendGeneralFileList"); }

void RecordingLectureHub::SwitchPremiumRecording(int kind) {
    log_->Add("hub.SwitchPremiumRecording(" + std::to_string(kind) + ")");
}

void RecordingLectureHub::StartMaterialUpload() { log_->Add("hub.StartMaterialUpload"); }

}  // namespace lectern
