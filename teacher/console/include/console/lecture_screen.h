#pragma once
// What the console calls on the full-screen lecture screen ("课堂讲解") and
// its parts: the window itself, the lower-right strip's material count, the
// right tool bar, the content controller with its viewers, and the class
// recording panel. The lecture screen's library registers a factory at
// program start (RegisterLectureScreenFactory); until one is registered the
// console runs the stand-in of lecture_screen_standin.h.
//
// Everything here runs on the UI thread.

#include <memory>
#include <string>

#include "platform/win/types.h"

namespace lectern {

class ConsoleOwner;

class LectureScreen {
  public:
    virtual ~LectureScreen() = default;

    // Creates the window (no parent, titled and classed "课堂讲解"), places it
    // at (0, 0) with the screen's size, not topmost, shows it and runs its
    // modal loop; returns when the lecture has ended.
    virtual void Run() = 0;
    // The lecture window; 0 before Run has made it.
    virtual crest::win::Hwnd Window() const = 0;
    // True while it is minimised to the desktop.
    virtual bool IsMinimised() const = 0;

    // Shows the lecture screen again; a non-empty path names a picture that
    // is added to the lesson and opened.
    virtual void ReturnToClass(const std::string& path) = 0;
    virtual void RaiseToolStrips() = 0;
    virtual void LowerToolStrips() = 0;
    // Leaves the lecture (asking first when `confirm`); the modal loop ends.
    virtual void ExitClass(bool confirm) = 0;
    virtual void ActivatePresentation() = 0;

    // The lower-right strip shows the lesson's material count again.
    virtual void UpdateResourceCount() = 0;

    // The right tool bar.
    virtual void OpenBlackboard() = 0;
    virtual void OpenBooth() = 0;
    virtual void OpenTabletQRCode() = 0;
    // The tablet button gets its first picture again (a pairing step).
    virtual void ResetTabletButton() {}
    // The question round ended: the question button gets its first picture
    // and is enabled again.
    virtual void ResetQuestionButton() = 0;

    // The content controller and its viewers.
    virtual void OpenContentFile(const std::string& path, const std::string& name) = 0;
    virtual void PauseVideo() = 0;
    virtual bool HasPresentation() const = 0;
    virtual void PreviousSlide() = 0;
    virtual void NextSlide() = 0;
    virtual bool HasVideo() const = 0;
    // The player plays, and the video window's own playing flag.
    virtual bool IsVideoPlaying() const = 0;
    virtual bool VideoPlayingFlag() const = 0;
    virtual void PlayOrPause() = 0;
    // The open content viewer's window (of the document, presentation,
    // image and video viewers, the last that exists); 0 for none.
    virtual crest::win::Hwnd ContentViewerWindow() const = 0;
};

// The class recording panel "RecordWnd".
class RecordPanel {
  public:
    virtual ~RecordPanel() = default;
    virtual crest::win::Hwnd Window() const = 0;
    virtual bool IsRecording() const = 0;
    // The panel is folded to its small form.
    virtual bool IsCompact() const = 0;
    virtual void SetCompact(bool compact) = 0;
    virtual void StartRecording() = 0;
    virtual void StopRecording(int reason) = 0;
};

class LectureScreenFactory {
  public:
    virtual ~LectureScreenFactory() = default;
    // A lecture screen for this console; its window is made by Run.
    virtual std::unique_ptr<LectureScreen> CreateLectureScreen(ConsoleOwner& console) = 0;
    // The recording panel, owned by the lecture screen `lecture`, made at
    // `rect` and shown over the dimmer "RecordShadowWnd" that `owner` owns.
    virtual std::unique_ptr<RecordPanel> CreateRecordPanel(ConsoleOwner& console,
                                                           LectureScreen& lecture,
                                                           crest::win::Hwnd owner,
                                                           const crest::win::Rect& rect) = 0;
};

// Registers the factory the console uses from now on (null: the stand-in's).
void RegisterLectureScreenFactory(std::shared_ptr<LectureScreenFactory> factory);
// The registered factory, or the stand-in's.
std::shared_ptr<LectureScreenFactory> GetLectureScreenFactory();

}  // namespace lectern
