#pragma once
// The presentation viewer's logic (CPPTWnd apart from its window): it opens
// a deck in the presentation engine, runs its show, embeds the show window
// at the first slide event, steps through the slides for the lecture
// screen's strips and keys, keeps the page label of the lower-right strip,
// and remembers the slide each deck was left at so that it comes back
// there. The engine is reached through SlideShow, so tests run it against a
// fake; the program's is the engine of platform/office.
//
// W and H are the program's screen size. UI thread only.

#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace lectern {

class LectureContext;

// The events of the engine, by their automation numbers.
enum PresentationEvent : int {
    kPresentationClose = 2004,
    kPresentationOpen = 2006,
    kSlideShowBegin = 2011,
    kSlideShowNextSlide = 2013,
    kSlideShowEnd = 2014,
};

// What the viewer asks of the presentation engine. A member that fails
// returns false (nothing for CurrentSlide) and says why in LastError().
class SlideShow {
  public:
    virtual ~SlideShow() = default;
    // The engine is installed.
    virtual bool Available() = 0;
    // Ends the conversions this program started that still run.
    virtual void EndStrayConversions() = 0;
    // Events come here, on the UI thread, after the member that caused them.
    virtual void SetEventSink(std::function<void(int event)> sink) = 0;
    // The first attempt, and the second (open and repair).
    virtual bool Open(const std::string& path) = 0;
    virtual bool OpenAndRepair(const std::string& path) = 0;
    virtual int SlideCount() const = 0;
    // Runs the show in `parent` at `rect` (advance on click, a kiosk show,
    // looping).
    virtual bool Run(crest::win::Hwnd parent, const crest::win::Rect& rect) = 0;
    virtual crest::win::Hwnd ShowWindow() const = 0;
    virtual std::optional<int> CurrentSlide() const = 0;
    virtual bool Next() = 0;
    virtual bool Previous() = 0;
    virtual bool GoTo(int slide) = 0;
    virtual bool Exit() = 0;
    virtual bool Activate() = 0;
    // Closes the deck and the engine.
    virtual bool Quit() = 0;
    virtual std::string LastError() const = 0;
    // The picture the show window shows now (tests sample it).
    virtual QImage ShownPicture() const { return {}; }
};

// What the logic asks of its window.
class PresentationView {
  public:
    virtual ~PresentationView() = default;
    virtual crest::win::Hwnd Window() const = 0;
    // The window at (0, 0), W x H, shown; or hidden.
    virtual void ShowFullScreen() = 0;
    virtual void HideWindow() = 0;
    // The show window over the whole window.
    virtual void PlaceShowWindow(crest::win::Hwnd show) = 0;
    // Timer 1, 100 ms.
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
};

// The page label's markup for slide `current` of `count`.
std::string PageLabelText(int current, int count);

// One button of the slide list.
struct SlideListButton {
    std::string name;  // "PageBtn_<n>"
    std::string text;  // "幻灯片<n>"
    bool current = false;
};
std::vector<SlideListButton> SlideListButtons(int count, int current);
// The list's height: 45 a slide and 18, at most 648.
int SlideListHeight(int count);

class PresentationLogic {
  public:
    PresentationLogic(LectureContext& lecture, SlideShow& show, PresentationView& view);

    // Opens `path` and starts its show; true when it runs.
    bool OpenPresentation(const std::string& path);
    // The engine's slide event: the first one embeds the show window.
    void OnSlideShowNextSlide();
    // Timer 1: back to the slide the deck was left at.
    void OnTimer();
    std::string UpdatePageLabel();
    void PreviousSlide();
    void NextSlide();
    void GotoSlide(int n);
    void ActivateWindow();
    // Ends the show and remembers its slide.
    void ExitShow();
    bool ClosePresentation();

    // The material's path as the deck is opened: the original of the lesson
    // material at `path`, else (the older match by name) of the first material whose
    // original has the same file name.
    std::string ResolvePresentationPath(const std::string& path) const;
    void SavePPTIndexInfo(const std::string& path, int index);
    int GetPPTIndexInfo(const std::string& path) const;

    bool IsEmbedded() const { return show_window_ != 0; }
    bool IsRunning() const { return running_; }
    int SlideCount() const { return slide_count_; }
    int CurrentSlide() const { return current_; }
    const std::string& Path() const { return path_; }

  private:
    bool InitApplication();
    void EmbedShowWindow();
    void ClearCurrentMaterial();

    struct SavedSlide {
        std::string path;
        int index = 1;
    };

    LectureContext& lecture_;
    SlideShow& show_;
    PresentationView& view_;
    std::string path_;
    crest::win::Hwnd show_window_ = 0;
    int slide_count_ = 0;
    int current_ = 0;
    bool initialised_ = false;
    bool running_ = false;
    int engine_ = 0;  // 0 not detected, 1 our engine
    std::vector<SavedSlide> saved_;
};

// The engine's event sink: every event it gets is logged as a line of 46
// "~" and its name; the slide event goes on to the viewer.
class CPPTEventsHandler {
  public:
    explicit CPPTEventsHandler(PresentationLogic& viewer) : viewer_(viewer) {}
    // The event's name (2001 "WindowSelectionChange" .. 2020
    // "AfterPresentationOpen"); "" for another number.
    static const char* EventName(int event);
    void Invoke(int event);

  private:
    PresentationLogic& viewer_;
};

}  // namespace lectern
