#pragma once
// The content controller of the lecture screen as the screen and its tool
// windows call it: it shows a lesson material in the viewer its file type
// asks for, keeps the viewers of materials shown before, and answers for
// the viewer shown now (presentation, video, document, image). One per
// lecture screen, made by the screen's ContentControllerFactory when the
// screen starts and deleted when the lecture ends.
//
// UI thread only.

#include <memory>
#include <string>

#include "platform/win/types.h"

namespace lectern {

class LectureContext;

// A presentation's slide list pop-up, made hidden: its window and the
// height its list needs.
struct SlideListWindow {
    crest::win::Hwnd window = 0;
    int height = 0;
};

class ContentController {
  public:
    virtual ~ContentController() = default;

    // Shows the material; opening the one shown now does nothing.
    virtual void OpenContentFile(const std::string& name, const std::string& path) = 0;
    // Forgets a deleted material's viewer (a presentation keeps its entry).
    virtual void CloseContent(const std::string& name, const std::string& path) = 0;
    // Closes every viewer and tells the students that nothing is shown.
    virtual void CloseAll() = 0;
    // Pauses the video player when it plays.
    virtual void PauseVideo() = 0;
    // The material shown now; empty when none.
    virtual std::string CurrentName() const = 0;
    virtual std::string CurrentPath() const = 0;
    // A viewer names the material it shows now (the image viewer's previous
    // and next picture), or none (a presentation whose show ended).
    virtual void SetCurrentMaterial(const std::string& name, const std::string& path) = 0;

    // ---- the presentation viewer
    virtual bool HasPresentation() const = 0;
    // Its show window is embedded (the viewer closes the waiting box itself
    // until then).
    virtual bool IsPresentationEmbedded() const = 0;
    virtual void PreviousSlide() = 0;
    virtual void NextSlide() = 0;
    // Brings the show window forward, when a presentation viewer exists.
    virtual void ActivatePresentation() = 0;
    // The slide list of the presentation shown, owned by `parent`; no window
    // when there is no presentation or it could not be made.
    virtual SlideListWindow MakeSlideList(crest::win::Hwnd parent) = 0;

    // ---- the video and audio player
    virtual bool HasVideo() const = 0;
    // Its player plays.
    virtual bool IsVideoPlaying() const = 0;
    // The video window's own playing flag.
    virtual bool VideoPlayingFlag() const = 0;
    virtual void PlayOrPause() = 0;
    // Shows the player again in its display mode (video or audio).
    virtual void ShowVideoAgain() = 0;

    // ---- the document viewer
    virtual bool HasDocument() const = 0;
    // Loads the document's page again.
    virtual void ReloadDocument() = 0;

    // ---- the image viewer
    // The material shown now is in the image viewer.
    virtual bool IsImageShown() const = 0;
    // Shows the image viewer again with its navigation refreshed.
    virtual void ShowImageViewer() = 0;

    // The window of the viewer shown now; 0 for none.
    virtual crest::win::Hwnd ViewerWindow() const = 0;
};

class ContentControllerFactory {
  public:
    virtual ~ContentControllerFactory() = default;
    // The controller of the lecture screen `lecture`.
    virtual std::unique_ptr<ContentController> CreateController(LectureContext& lecture) = 0;
};

}  // namespace lectern
