#pragma once
// The content controller of the lecture screen (CScreen): it shows a lesson
// material in the viewer its extension asks for and keeps the viewers of
// materials shown before in a cache, oldest first, so that switching back
// is quick:
//
//   video, audio   one player each, at most five (the oldest goes)
//   presentation   one viewer, moved to the newest material
//   picture        one viewer, moved to the newest material
//   document       one viewer each
//   anything else  cached without a viewer
//
// After every switch it clears the class module's pen layer, lays out the
// lower-right strip, tells the students and the tablet what is shown and
// keeps the premium recording and the material upload going.
//
// UI thread only.

#include <memory>
#include <string>
#include <vector>

#include "lecture/content_controller.h"
#include "lecture/content_viewer.h"

namespace lectern {

class LectureContext;

class CScreen : public ContentController {
  public:
    static constexpr int kMaxPlayers = 5;

    struct CacheEntry {
        std::string name;
        std::string path;
        std::unique_ptr<ContentViewer> viewer;  // null for a file type without one
    };

    CScreen(LectureContext& lecture, std::shared_ptr<ViewerFactory> viewers);
    ~CScreen() override;

    void OpenContentFile(const std::string& name, const std::string& path) override;
    void CloseContent(const std::string& name, const std::string& path) override;
    void CloseAll() override;
    void PauseVideo() override;
    std::string CurrentName() const override { return cur_name_; }
    std::string CurrentPath() const override { return cur_path_; }
    void SetCurrentMaterial(const std::string& name, const std::string& path) override;

    bool HasPresentation() const override;
    bool IsPresentationEmbedded() const override;
    void PreviousSlide() override;
    void NextSlide() override;
    void ActivatePresentation() override;
    SlideListWindow MakeSlideList(crest::win::Hwnd parent) override;
    bool HasVideo() const override;
    bool IsVideoPlaying() const override;
    bool VideoPlayingFlag() const override;
    void PlayOrPause() override;
    void ShowVideoAgain() override;
    bool HasDocument() const override;
    void ReloadDocument() override;
    bool IsImageShown() const override;
    void ShowImageViewer() override;
    crest::win::Hwnd ViewerWindow() const override;

    // Hides the viewer shown now (only that one).
    void HideCurrent();
    // The cache, oldest first, and the viewer shown now (null for none).
    const std::vector<CacheEntry>& Cache() const { return cache_; }
    ContentViewer* CurrentViewer() const { return current_; }

  private:
    // The viewer of `kind` that the cache holds, taken out of its entry
    // (which goes); null when none holds one.
    std::unique_ptr<ContentViewer> TakeViewer(ViewerKind kind);
    // A new viewer, or the cached one of a kind that has only one.
    std::unique_ptr<ContentViewer> ViewerForNewMaterial(const std::string& path, bool& wanted);
    void CloseOldestPlayer();
    void ApplyThemeFor(ViewerKind kind);
    // Steps 7 to 9 of a switch: pen layer, strip, students and tablet.
    void AfterSwitch(const std::string& name, const std::string& path);
    PresentationViewer* Presentation() const;
    VideoViewer* Video() const;

    LectureContext& lecture_;
    std::shared_ptr<ViewerFactory> viewers_;
    std::vector<CacheEntry> cache_;
    std::string cur_name_;
    std::string cur_path_;
    ContentViewer* current_ = nullptr;  // owned by an entry of cache_
};

// Makes a CScreen for each lecture screen with the viewers of `viewers`.
class ScreenControllerFactory : public ContentControllerFactory {
  public:
    explicit ScreenControllerFactory(std::shared_ptr<ViewerFactory> viewers)
        : viewers_(std::move(viewers)) {}
    std::unique_ptr<ContentController> CreateController(LectureContext& lecture) override {
        return std::make_unique<CScreen>(lecture, viewers_);
    }

  private:
    std::shared_ptr<ViewerFactory> viewers_;
};

}  // namespace lectern
