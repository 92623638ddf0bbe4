#pragma once
// What a program hears from its embedded browsers, and how it answers: one
// client serves every browser of the process.
//
//   auto client = std::make_shared<MyClient>();   // derives BrowserClient
//   crest::browser::SetDefaultClient(client);     // browsers made from now on use it
//
// Every callback runs on the GUI thread. A client sees a browser from its
// creation (OnAfterCreated) to its close (OnBeforeClose), which comes once,
// whether the browser was closed by its owner, by its page or by its widget
// going with a parent window.

#include <memory>
#include <string>
#include <vector>

namespace crest::browser {

class Browser;

// The engine's standard context-menu commands.
inline constexpr int kMenuBack = 100;
inline constexpr int kMenuForward = 101;
inline constexpr int kMenuReload = 102;
inline constexpr int kMenuCopy = 113;

// Load error of an aborted load (a new load replaced it, or it was stopped).
inline constexpr int kLoadAborted = -3;

// What the context menu was opened on.
struct ContextMenuParams {
    bool page = false;      // the menu belongs to a page with an address
    bool editable = false;  // it was opened on an editable field
};

struct MenuItem {
    int command = 0;
    std::string label;
};

// The items of a context menu, in order. A client may relabel them.
class MenuModel {
  public:
    MenuModel() = default;
    explicit MenuModel(std::vector<MenuItem> items) : items_(std::move(items)) {}
    // False when the menu has no item with that command.
    bool SetLabel(int command, const std::string& label);
    // "" when the menu has no item with that command.
    std::string Label(int command) const;
    const std::vector<MenuItem>& Items() const { return items_; }

  private:
    std::vector<MenuItem> items_;
};

// A download the page asked for. Nothing is written until Continue names
// the file; a request neither continued nor cancelled is cancelled.
class DownloadRequest {
  public:
    virtual ~DownloadRequest() = default;
    virtual std::string SuggestedName() const = 0;
    virtual void Continue(const std::string& path) = 0;
    virtual void Cancel() = 0;
};

struct LoadError {
    int code = 0;      // the engine's error number; kLoadAborted for an aborted load
    std::string text;  // its description
    std::string url;   // the address that failed
};

class BrowserClient {
  public:
    virtual ~BrowserClient() = default;
    virtual void OnAfterCreated(const std::shared_ptr<Browser>& browser) { (void)browser; }
    virtual void OnBeforeContextMenu(Browser& browser, const ContextMenuParams& params,
                                     MenuModel& menu) {
        (void)browser, (void)params, (void)menu;
    }
    virtual void OnTitleChange(Browser& browser, const std::string& title) {
        (void)browser, (void)title;
    }
    // Default: nothing is downloaded.
    virtual void OnBeforeDownload(Browser& browser, DownloadRequest& download) {
        (void)browser;
        download.Cancel();
    }
    // True keeps the browser open; false lets it close.
    virtual bool DoClose(Browser& browser) {
        (void)browser;
        return false;
    }
    virtual void OnBeforeClose(Browser& browser) { (void)browser; }
    virtual void OnLoadError(Browser& browser, const LoadError& error) {
        (void)browser, (void)error;
    }
};

// The client of browsers created from now on (nullptr: none).
void SetDefaultClient(std::shared_ptr<BrowserClient> client);
std::shared_ptr<BrowserClient> DefaultClient();

}  // namespace crest::browser
