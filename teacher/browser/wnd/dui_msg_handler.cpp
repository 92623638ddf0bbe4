#include "browser/dui_msg_handler.h"

#include <glog/logging.h>

#include <algorithm>

#include "browser/error_page.h"
#include "platform/browser/runtime.h"
#include "platform/ui/file_dialog.h"

namespace lectern {

CDuiMsgHandler* g_pDuiMsgHandler = nullptr;

CDuiMsgHandler::CDuiMsgHandler() { g_pDuiMsgHandler = this; }

CDuiMsgHandler::~CDuiMsgHandler() {
    if (g_pDuiMsgHandler == this) g_pDuiMsgHandler = nullptr;
    browsers_.clear();
    std::lock_guard lock(current_mutex_);
    current_.reset();
}

std::shared_ptr<crest::browser::Browser> CDuiMsgHandler::GetBrowser() const {
    std::lock_guard lock(current_mutex_);
    return current_;
}

void CDuiMsgHandler::OnAfterCreated(const std::shared_ptr<crest::browser::Browser>& browser) {
    {
        std::lock_guard lock(current_mutex_);
        current_ = browser;
    }
    browsers_.push_back(browser);
}

void CDuiMsgHandler::OnBeforeContextMenu(crest::browser::Browser& browser,
                                         const crest::browser::ContextMenuParams& params,
                                         crest::browser::MenuModel& menu) {
    (void)browser;
    if (params.page) {
        menu.SetLabel(crest::browser::kMenuBack, "后退");
        menu.SetLabel(crest::browser::kMenuForward, "前进");
        menu.SetLabel(crest::browser::kMenuReload, "刷新");
    } else if (params.editable) {
        menu.SetLabel(crest::browser::kMenuCopy, "复制");
    }
}

void CDuiMsgHandler::OnTitleChange(crest::browser::Browser& browser, const std::string& title) {
    browser.SetWindowText(title);
}

void CDuiMsgHandler::OnBeforeDownload(crest::browser::Browser& browser,
                                      crest::browser::DownloadRequest& download) {
    (void)browser;
    crest::ui::SaveFileRequest ask;
    ask.suggestedName = download.SuggestedName();
    const std::optional<std::string> path = crest::ui::ChooseFileToSave(ask);
    if (!path || path->empty()) {
        LOG(INFO) << "Download of " << ask.suggestedName << " cancelled";
        download.Cancel();
        return;
    }
    download.Continue(*path);
}

bool CDuiMsgHandler::DoClose(crest::browser::Browser& browser) {
    (void)browser;
    if (GetBrowser()) closing_ = true;
    return false;
}

void CDuiMsgHandler::OnBeforeClose(crest::browser::Browser& browser) {
    const auto it = std::find_if(browsers_.begin(), browsers_.end(),
                                 [&](const auto& listed) { return listed.get() == &browser; });
    if (it != browsers_.end()) browsers_.erase(it);
    if (browsers_.empty()) crest::browser::QuitRuntimeLoop();
    std::lock_guard lock(current_mutex_);
    current_.reset();
}

void CDuiMsgHandler::OnLoadError(crest::browser::Browser& browser,
                                 const crest::browser::LoadError& error) {
    if (error.code == crest::browser::kLoadAborted) return;
    browser.Navigate(GetDataURI(LoadErrorPage(error.url, error.text, error.code), "text/html"));
}

}  // namespace lectern
