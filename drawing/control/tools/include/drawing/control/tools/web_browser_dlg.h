#pragma once
// Web-page capture for the board's page strip: the page at an address is
// loaded in a view rendered off-screen (never shown), waited for (the load's
// end, at most a while), measured, and grabbed in parts of at most one
// screen height, top to bottom; each part goes to the board's window as a
// UM_PAGE_PART page (the board owns it then), and UM_PAGES_DONE follows,
// also when the load failed or the page has no size.
//
//   auto capture = std::make_unique<CWebBrowserDlg>(boardHwnd);
//   capture->OnDrawDone(url);   // parts arrive as messages to boardHwnd
//
// Everything runs on the GUI thread; a new address replaces the capture
// under way. Destroying it ends the capture; parts already posted belong to
// the board's window (or are freed with the post).

#include <QObject>
#include <QSize>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "platform/win/types.h"

namespace crest::browser {
class OffscreenPage;
}

namespace crest::ink {

struct WebCaptureSettings {
    // The longest wait for a page to load; after it, it is captured as it stands.
    std::chrono::milliseconds loadWait{5000};
    // The captured height is at most this many screens ("WebCaptureScreens").
    int maxScreens = 20;
    // and the width at most this many pixels.
    int maxWidth = 8192;
    // The longest wait for the view to show a scrolled part.
    std::chrono::milliseconds frameWait{3000};
    // The defaults, with the settings of the drawing control's key that are set.
    static WebCaptureSettings Load();
};

class CWebBrowserDlg {
  public:
    // Columns at the right of the view that the parts leave out (where the
    // page's scroll bar would be).
    static constexpr int kRightColumns = 16;

    explicit CWebBrowserDlg(win::Hwnd board,
                            WebCaptureSettings settings = WebCaptureSettings::Load());
    ~CWebBrowserDlg();
    CWebBrowserDlg(const CWebBrowserDlg&) = delete;
    CWebBrowserDlg& operator=(const CWebBrowserDlg&) = delete;

    // UM_DRAW_DONE with an address: starts its capture; 1 for an empty one.
    int OnDrawDone(const std::string& url);
    bool Capturing() const { return capturing_; }
    // Ends the wait for the load now, as when it runs out: the page is
    // captured as it stands. Nothing once the wait is over.
    void EndLoadWait();

  private:
    struct Layout {
        int width = 0;       // W: the view's width
        int height = 0;      // H: what is captured
        int viewHeight = 0;  // the view's height while parts are taken
    };

    void OnLoaded(unsigned run, bool ok, bool timedOut);
    void Measure(unsigned run);
    void TakePart(unsigned run);
    void WaitForPart(unsigned run, unsigned stamp, std::chrono::steady_clock::time_point since);
    void PostPart(const QImage& view);
    void Finish();

    win::Hwnd board_;
    WebCaptureSettings settings_;
    std::unique_ptr<browser::OffscreenPage> page_;
    QObject context_;
    QTimer loadTimer_;
    unsigned run_ = 0;
    bool capturing_ = false;
    bool rendering_ = false;
    int screenHeight_ = 0;
    Layout layout_;
    int done_ = 0;
    int start_ = 0;
    int part_ = 0;
    unsigned stamp_ = 0;
};

}  // namespace crest::ink
