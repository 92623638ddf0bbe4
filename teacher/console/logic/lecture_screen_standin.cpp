#include "console/lecture_screen_standin.h"

#include <glog/logging.h>

#include "common/titles/window_titles.h"
#include "platform/win/modal.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace lectern {

StandInLectureScreen::StandInLectureScreen(std::shared_ptr<LectureCallLog> log,
                                           StandInViewers viewers)
    : log_(std::move(log)), viewers_(viewers) {}

StandInLectureScreen::~StandInLectureScreen() = default;

void StandInLectureScreen::Run() {
    log_->Add("Run");
    window_ = MakeWindow();
    if (window_ == 0) {
        LOG(ERROR) << "The lecture screen's window could not be made";
        return;
    }
    LOG(INFO) << "The lecture screen runs as a stand-in: an empty window";
    crest::win::RunModal(window_);
    if (crest::win::IsWindow(window_)) crest::win::DestroyWindow(window_);
    EndWindow();
    window_ = 0;
    log_->Add("Ended");
}

crest::win::Hwnd StandInLectureScreen::MakeWindow() {
    crest::win::WindowSpec spec =
        crest::win::WindowSpec::Of(crest::titles::kLecture, crest::titles::kLecture);
    const crest::win::Size screen = crest::win::ScreenSize();
    spec.rect = {0, 0, screen.width, screen.height};
    plain_ = std::make_unique<crest::win::MessageWindow>(spec, [this](crest::win::Message& m) {
        if (m.id >= crest::win::kWmUser) log_->Add("message " + std::to_string(m.id));
        return crest::win::DefWindowProc(m);
    });
    return plain_->hwnd();
}

void StandInLectureScreen::EndWindow() { plain_.reset(); }

void StandInLectureScreen::ReturnToClass(const std::string& path) {
    log_->Add("ReturnToClass(" + path + ")");
}
void StandInLectureScreen::RaiseToolStrips() { log_->Add("RaiseToolStrips"); }
void StandInLectureScreen::LowerToolStrips() { log_->Add("LowerToolStrips"); }

void StandInLectureScreen::ExitClass(bool confirm) {
    log_->Add(std::string("ExitClass(") + (confirm ? "1" : "0") + ")");
    if (Window() != 0) crest::win::EndModal(Window(), 1);
}

void StandInLectureScreen::ActivatePresentation() { log_->Add("ActivatePresentation"); }
void StandInLectureScreen::UpdateResourceCount() { log_->Add("UpdateResourceCount"); }
void StandInLectureScreen::OpenBlackboard() { log_->Add("OpenBlackboard"); }
void StandInLectureScreen::OpenBooth() { log_->Add("OpenBooth"); }
void StandInLectureScreen::OpenTabletQRCode() { log_->Add("OpenTabletQRCode"); }
void StandInLectureScreen::ResetTabletButton() { log_->Add("ResetTabletButton"); }
void StandInLectureScreen::ResetQuestionButton() { log_->Add("ResetQuestionButton"); }

void StandInLectureScreen::OpenContentFile(const std::string& path, const std::string& name) {
    log_->Add("OpenContentFile(" + path + ", " + name + ")");
}

void StandInLectureScreen::PauseVideo() { log_->Add("PauseVideo"); }
void StandInLectureScreen::PreviousSlide() { log_->Add("PreviousSlide"); }
void StandInLectureScreen::NextSlide() { log_->Add("NextSlide"); }
void StandInLectureScreen::PlayOrPause() { log_->Add("PlayOrPause"); }

void StandInRecordPanel::SetCompact(bool compact) {
    compact_ = compact;
    log_->Add(std::string("RecordPanel.SetCompact(") + (compact ? "1" : "0") + ")");
}

void StandInRecordPanel::StartRecording() {
    recording_ = true;
    log_->Add("RecordPanel.StartRecording");
}

void StandInRecordPanel::StopRecording(int reason) {
    recording_ = false;
    log_->Add("RecordPanel.StopRecording(" + std::to_string(reason) + ")");
}

std::unique_ptr<LectureScreen> StandInLectureFactory::CreateLectureScreen(ConsoleOwner&) {
    return std::make_unique<StandInLectureScreen>(log_, viewers_);
}

std::unique_ptr<RecordPanel> StandInLectureFactory::CreateRecordPanel(ConsoleOwner&, LectureScreen&,
                                                                      crest::win::Hwnd,
                                                                      const crest::win::Rect&) {
    log_->Add("CreateRecordPanel");
    return std::make_unique<StandInRecordPanel>(log_);
}

}  // namespace lectern
