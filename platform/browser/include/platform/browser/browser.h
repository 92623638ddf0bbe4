#pragma once
// An embedded browser: a widget that loads one page at a time and tells when
// the load has ended.
//
//   auto view = crest::browser::CreateBrowser(parentWidget);
//   view->SetLoadFinished([](bool ok, const std::string& title) { ... });
//   view->Navigate("/opt/help/index.html");
//   ...
//   view->Close();   // or let its widget go with the parent window
//
// The process's browser client (browser_client.h) hears of each browser from
// its creation to its close and may hold a reference to it meanwhile.
//
// Qt WebEngine runs its pages in a sandbox; it refuses to start as root unless
// QTWEBENGINE_DISABLE_SANDBOX=1 is set, which only tests running as root do.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/browser/page_options.h"

namespace crest::browser {

class Browser {
  public:
    virtual ~Browser() = default;
    // Called on the GUI thread when a load ends: whether it succeeded and the
    // page's title.
    using LoadFinished = std::function<void(bool ok, const std::string& title)>;

    // Starts loading a local file or an address (see PageAddress). False for
    // an empty page text.
    virtual bool Navigate(const std::string& page) = 0;
    // The address being shown or loaded, as text; "" before the first Navigate.
    virtual std::string CurrentAddress() const = 0;
    virtual void SetLoadFinished(LoadFinished callback) = 0;
    // The widget to place in a window; owned by the browser (or its parent).
    // Null once the browser is closed.
    virtual QWidget* Widget() = 0;
    // The text of the browser's own window (its widget's title).
    virtual void SetWindowText(const std::string& text) = 0;
    virtual std::string WindowText() const = 0;
    // Closes the browser unless its client keeps it open (DoClose); the widget
    // goes. True when it is closed now or was already.
    virtual bool Close() = 0;
    virtual bool IsClosed() const = 0;

    // Loads the page shown again.
    virtual void Reload() {}
    // The page's zoom: each level is 1.2 times the one below, level 0 shows
    // the page at its own size (level 4 about 207 %). Kept within the
    // engine's range (25 % to 500 %); it holds across loads.
    virtual void SetZoomLevel(double level) { (void)level; }
    virtual double ZoomLevel() const { return 0.0; }
    // Ctrl with the wheel over the page is not the engine's own zoom: it
    // goes to `handler` with the wheel's delta (120 a notch, positive away
    // from the user). An empty handler gives it back to the engine.
    using CtrlWheelHandler = std::function<void(int delta)>;
    virtual void SetCtrlWheelHandler(CtrlWheelHandler handler) { (void)handler; }
};

// A browser on Qt WebEngine whose widget is a child of `parent` (or a
// top-level widget for nullptr), served by the default client, its pages
// held to `options`. Null when the engine cannot start (EngineAvailable) or
// cannot be loaded. The engine is a library of its own, loaded with the
// first page a process makes (see runtime.h).
std::shared_ptr<Browser> CreateBrowser(QWidget* parent, const PageOptions& options);
// The same with the engine's own behaviour (PageOptions::Open()).
std::shared_ptr<Browser> CreateBrowser(QWidget* parent);

// True when this process may start the browser engine: a QApplication
// exists and, when running as root, QTWEBENGINE_DISABLE_SANDBOX is set.
bool EngineAvailable(std::string* why = nullptr);

}  // namespace crest::browser
