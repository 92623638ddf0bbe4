#include "lecture/lecture_hub.h"

#include <glog/logging.h>

#include "comm/communicate.h"
#include "console/cast_area.h"
#include "console/console_owner.h"

namespace lectern {
namespace {

// The lecture screen's calls on the console's hub. Before the start-up made
// the hub and after the exit there is none: what would go to the students is
// then logged instead.
class ConsoleLectureHub : public LectureHub {
  public:
    explicit ConsoleLectureHub(ConsoleOwner& console) : console_(console) {}
    void BroadcastDataShow(const std::string& name, const std::string& path) override {
        crest::comm::ClassroomState& classroom = console_.Classroom();
        // The file the lecture shows now: the tablet's list marks it.
        {
            std::lock_guard lock(classroom.materials_mutex);
            classroom.m_strShownFile = path;
        }
        if (crest::comm::CCommunicate* hub = Hub("BroadcastDataShow"))
            hub->BroadcastDataShow(name, path, classroom.class_state.m_strDataShowText);
    }
    void SendGeneralFileList() override {
        if (crest::comm::CCommunicate* hub = console_.Hub()) hub->SendGeneralFileList();
    }
    void SwitchPremiumRecording(int kind) override {
        SwitchConsolePremiumRecording(console_, kind);
    }
    void StartMaterialUpload() override {
        if (crest::comm::CCommunicate* hub = Hub("StartMaterialUpload")) hub->StartMaterialUpload();
    }
    bool HasUnreadQuestions() const override { return console_.Classroom().HasUnreadQuestions(); }

  private:
    crest::comm::CCommunicate* Hub(const char* call) {
        crest::comm::CCommunicate* hub = console_.Hub();
        if (hub == nullptr) LOG(ERROR) << "Classroom hub: " << call << ": the hub is not running";
        return hub;
    }

    ConsoleOwner& console_;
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
