#pragma once
// The one client of every embedded browser of the teacher program: Chinese
// labels on the context menu, the page title as the browser window's text,
// downloads only where the teacher chose in the save dialog, the list of open
// browsers with the current one, and the error page of a failed load.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/browser/browser.h"
#include "platform/browser/browser_client.h"

namespace lectern {

class CDuiMsgHandler final : public crest::browser::BrowserClient {
  public:
    CDuiMsgHandler();
    ~CDuiMsgHandler() override;
    CDuiMsgHandler(const CDuiMsgHandler&) = delete;
    CDuiMsgHandler& operator=(const CDuiMsgHandler&) = delete;

    // The browser made last, while it is open; null otherwise. Any thread.
    std::shared_ptr<crest::browser::Browser> GetBrowser() const;
    // The open browsers in the order they were made. GUI thread.
    const std::vector<std::shared_ptr<crest::browser::Browser>>& Browsers() const {
        return browsers_;
    }
    // Set once the runtime asked to close while a current browser existed.
    bool Closing() const { return closing_; }

    void OnAfterCreated(const std::shared_ptr<crest::browser::Browser>& browser) override;
    void OnBeforeContextMenu(crest::browser::Browser& browser,
                             const crest::browser::ContextMenuParams& params,
                             crest::browser::MenuModel& menu) override;
    void OnTitleChange(crest::browser::Browser& browser, const std::string& title) override;
    void OnBeforeDownload(crest::browser::Browser& browser,
                          crest::browser::DownloadRequest& download) override;
    bool DoClose(crest::browser::Browser& browser) override;
    void OnBeforeClose(crest::browser::Browser& browser) override;
    void OnLoadError(crest::browser::Browser& browser,
                     const crest::browser::LoadError& error) override;

  private:
    mutable std::mutex current_mutex_;  // guards current_: read from the program's thread
    std::shared_ptr<crest::browser::Browser> current_;
    std::vector<std::shared_ptr<crest::browser::Browser>> browsers_;  // callbacks only
    bool closing_ = false;
};

// The handler while one exists, else null.
extern CDuiMsgHandler* g_pDuiMsgHandler;

}  // namespace lectern
