#include "lecture/standin_controller.h"

#include "common/titles/window_titles.h"
#include "lecture/lecture_context.h"
#include "platform/win/window.h"

namespace lectern {

StandInContentController::StandInContentController(LectureContext& lecture,
                                                   std::shared_ptr<CallLog> log,
                                                   std::shared_ptr<StandInViewerFlags> flags)
    : lecture_(lecture), log_(std::move(log)), flags_(std::move(flags)) {}

StandInContentController::~StandInContentController() = default;

void StandInContentController::OpenContentFile(const std::string& name, const std::string& path) {
    log_->Add("screen.OpenContentFile(" + name + ", " + path + ")");
    if (path == path_) return;
    name_ = name;
    path_ = path;
    lecture_.UpdateLowerRightLayout(path, true);
}

void StandInContentController::CloseContent(const std::string& name, const std::string& path) {
    log_->Add("screen.CloseContent(" + name + ", " + path + ")");
    if (name == name_ && path == path_) {
        name_.clear();
        path_.clear();
    }
}

void StandInContentController::CloseAll() {
    log_->Add("screen.CloseAll");
    name_.clear();
    path_.clear();
}

void StandInContentController::PauseVideo() {
    log_->Add("screen.PauseVideo");
    flags_->video_playing = false;
}

void StandInContentController::PreviousSlide() { log_->Add("screen.PreviousSlide"); }
void StandInContentController::NextSlide() { log_->Add("screen.NextSlide"); }
void StandInContentController::ActivatePresentation() { log_->Add("screen.ActivatePresentation"); }

SlideListWindow StandInContentController::MakeSlideList(crest::win::Hwnd parent) {
    log_->Add("screen.MakeSlideList");
    crest::win::WindowSpec spec =
        crest::win::WindowSpec::Of(crest::titles::kPptList, crest::titles::kPptList);
    spec.owner = parent;
    auto list = std::make_unique<crest::win::MessageWindow>(
        spec, [](crest::win::Message& m) { return crest::win::DefWindowProc(m); });
    const crest::win::Hwnd hwnd = list->hwnd();
    if (hwnd == 0) return {};
    lists_.push_back(std::move(list));
    return {hwnd, flags_->slide_list_height};
}

void StandInContentController::PlayOrPause() {
    log_->Add("screen.PlayOrPause");
    flags_->video_playing = !flags_->video_playing;
}

void StandInContentController::ShowVideoAgain() { log_->Add("screen.ShowVideoAgain"); }
void StandInContentController::ReloadDocument() { log_->Add("screen.ReloadDocument"); }
void StandInContentController::ShowImageViewer() { log_->Add("screen.ShowImageViewer"); }

std::unique_ptr<ContentController> StandInControllerFactory::CreateController(
    LectureContext& lecture) {
    log_->Add("screen.Create");
    return std::make_unique<StandInContentController>(lecture, log_, flags_);
}

}  // namespace lectern
