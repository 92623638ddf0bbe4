#pragma once
// The presentation engine, which stands in for a presentation program driven
// by automation: a deck is converted to PDF by LibreOffice headless (cached,
// platform/office/deck_pdf.h), its slides are drawn by Poppler at the show
// window's size, and the show runs in a window of the engine's own (class
// "screenClass" in platform/win's table).
//
//   PresentationEngine engine;
//   engine.SetEvents({.onNextSlide = [](int slide) { ... }});
//   if (engine.Open("/home/teacher/lesson.pptx")) {       // waits, serving the loop
//       engine.RunShow({.parent = host, .rect = {0, 48, 880, 514}});
//       engine.Next();
//   }
//   engine.Close();
//
// Everything runs on the GUI thread. Open converts on a worker thread while
// the caller's thread serves its event loop, so a waiting box stays live and
// the order of effects is that of a blocking call. The application events are
// raised from the thread's loop after the member that caused them returned,
// in order. Neighbouring slides are drawn ahead on a thread of their own.
// A member that cannot act returns false and says why in LastError().

#include <QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/office/deck_pdf.h"
#include "platform/win/types.h"

namespace crest::office {

struct PresentationEvents {
    std::function<void(const std::string& deck)> onOpen;  // the deck was opened
    std::function<void()> onShowBegin;
    // Each slide shown, the first one included (numbered from 1).
    std::function<void(int slide)> onNextSlide;
    std::function<void()> onShowEnd;
    std::function<void()> onClose;  // the deck was closed
};

struct ShowSettings {
    // The show window is a child of this window, placed at `rect` in it; 0
    // makes it a top-level window at `rect` on the screen.
    win::Hwnd parent = 0;
    win::Rect rect{};  // empty: the whole screen
    int startingSlide = 1;
};

struct EngineOptions {
    DeckPdfOptions pdf;  // converter, cache folder, time limit
    // How long Quit waits for a conversion it ends (a cut-off run takes a
    // tenth of a second to end and clean up).
    std::chrono::milliseconds quitWait{2000};
};

class PresentationEngine {
  public:
    explicit PresentationEngine(EngineOptions options = {});
    // Quits.
    ~PresentationEngine();
    PresentationEngine(const PresentationEngine&) = delete;
    PresentationEngine& operator=(const PresentationEngine&) = delete;

    // True when LibreOffice with its presentation module is installed.
    static bool Available();

    void SetEvents(PresentationEvents events);

    // Opens a deck in place of the one open (which is closed first).
    bool Open(const std::string& deck);
    // The same from a repaired copy of a deck that is a package (a .pptx or
    // .odp whose ZIP container is damaged: package_repair.h); a deck of
    // another kind is converted as it stands.
    bool OpenAndRepair(const std::string& deck);
    bool IsOpen() const;
    const std::string& DeckPath() const;
    int SlideCount() const;  // 0 without a deck
    // The engine never changes a deck: an open deck is always saved.
    bool Saved() const { return IsOpen(); }

    // Starts the show of the open deck (ending one that runs).
    bool RunShow(const ShowSettings& settings);
    bool InShow() const;
    // The show window; 0 without a show.
    win::Hwnd ShowWindow() const;
    // The slide shown (from 1); 0 without a show.
    int CurrentSlide() const;
    // The next slide; on the last one the show ends.
    bool Next();
    // The slide before; on the first one it stays.
    bool Previous();
    bool GoTo(int slide);
    bool ExitShow();
    // Gives the show window the keyboard.
    bool Activate();

    // Ends the show and closes the deck.
    void Close();
    // Closes, and ends every conversion this engine started that still runs.
    // True when nothing of the engine's is left going; false (LastError says
    // so) when a conversion had not ended within EngineOptions::quitWait.
    bool Quit();

    const std::string& LastError() const;
    // The picture the show window shows now (null without a show).
    QImage ShownPicture() const;
    // How many slide pictures were drawn so far.
    int DrawnPictures() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace crest::office
