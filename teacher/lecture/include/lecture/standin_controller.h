#pragma once
// The lecture screen's content controller until the viewers are in, and the
// double for tests: it records every call in a CallLog ("screen.<Name>(...)")
// and keeps the current material; opening a new one also lays out the
// lower-right strip for it. The viewers it answers for are the flags a test
// (or the program: none) sets; its slide list is a plain window titled
// "PPTListWnd".

#include <memory>
#include <string>
#include <vector>

#include "console/call_log.h"
#include "lecture/content_controller.h"
#include "platform/win/message_window.h"

namespace lectern {

// What the stand-in's viewers answer; shared by the factory and each
// controller it made, so a test can change it while the lecture runs.
struct StandInViewerFlags {
    bool presentation = false;
    bool presentation_embedded = true;
    bool video = false;
    bool video_playing = false;
    bool video_flag = false;
    bool document = false;
    bool image_shown = false;
    int slide_list_height = 153;  // three slides
};

class StandInContentController : public ContentController {
  public:
    StandInContentController(LectureContext& lecture, std::shared_ptr<CallLog> log,
                             std::shared_ptr<StandInViewerFlags> flags);
    ~StandInContentController() override;

    void OpenContentFile(const std::string& name, const std::string& path) override;
    void CloseContent(const std::string& name, const std::string& path) override;
    void CloseAll() override;
    void PauseVideo() override;
    std::string CurrentName() const override { return name_; }
    std::string CurrentPath() const override { return path_; }
    void SetCurrentMaterial(const std::string& name, const std::string& path) override {
        name_ = name;
        path_ = path;
    }
    bool HasPresentation() const override { return flags_->presentation; }
    bool IsPresentationEmbedded() const override { return flags_->presentation_embedded; }
    void PreviousSlide() override;
    void NextSlide() override;
    void ActivatePresentation() override;
    SlideListWindow MakeSlideList(crest::win::Hwnd parent) override;
    bool HasVideo() const override { return flags_->video; }
    bool IsVideoPlaying() const override { return flags_->video_playing; }
    bool VideoPlayingFlag() const override { return flags_->video_flag; }
    // Toggles the playing flag.
    void PlayOrPause() override;
    void ShowVideoAgain() override;
    bool HasDocument() const override { return flags_->document; }
    void ReloadDocument() override;
    bool IsImageShown() const override { return flags_->image_shown; }
    void ShowImageViewer() override;
    crest::win::Hwnd ViewerWindow() const override { return 0; }

  private:
    LectureContext& lecture_;
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<StandInViewerFlags> flags_;
    std::string name_;
    std::string path_;
    std::vector<std::unique_ptr<crest::win::MessageWindow>> lists_;
};

class StandInControllerFactory : public ContentControllerFactory {
  public:
    explicit StandInControllerFactory(std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
        : log_(std::move(log)), flags_(std::make_shared<StandInViewerFlags>()) {}
    std::unique_ptr<ContentController> CreateController(LectureContext& lecture) override;

    const std::shared_ptr<CallLog>& log() const { return log_; }
    StandInViewerFlags& flags() { return *flags_; }

  private:
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<StandInViewerFlags> flags_;
};

}  // namespace lectern
