#include "lecture/lecture_hub.h"

#include <glog/logging.h>

namespace lectern {
namespace {

// The hub's lecture-screen calls come with the classroom handlers; until
// then each is written to the main log.
class ConsoleLectureHub : public LectureHub {
  public:
    void BroadcastDataShow(const std::string& name, const std::string& path) override {
        NotInBuild("BroadcastDataShow(" + name + ", " + path + ")");
    }
    void SendGeneralFileList() override { NotInBuild("SendGeneralFileList"); }
    void SwitchPremiumRecording(int kind) override {
        NotInBuild("SwitchPremiumRecording(" + std::to_string(kind) + ")");
    }
    void StartMaterialUpload() override { NotInBuild("StartMaterialUpload"); }
    bool HasUnreadQuestions() const override { return false; }

  private:
    static void NotInBuild(const std::string& call) {
        LOG(INFO) << "Classroom hub: " << call << " is not part of this build";
    }
};

}  // namespace

std::unique_ptr<LectureHub> MakeConsoleLectureHub(ConsoleOwner&) {
    return std::make_unique<ConsoleLectureHub>();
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
