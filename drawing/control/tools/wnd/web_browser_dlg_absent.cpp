// The web-page capture where the browser engine is not built: a capture
// ends at once with no page.

#include <spdlog/spdlog.h>

#include "drawing/board/board_messages.h"
#include "drawing/control/tools/web_browser_dlg.h"
#include "platform/win/messaging.h"

namespace crest::browser {
class OffscreenPage {};
}  // namespace crest::browser

namespace crest::ink {

WebCaptureSettings WebCaptureSettings::Load() { return {}; }

CWebBrowserDlg::CWebBrowserDlg(win::Hwnd board, WebCaptureSettings settings)
    : board_(board), settings_(settings) {}

CWebBrowserDlg::~CWebBrowserDlg() = default;

int CWebBrowserDlg::OnDrawDone(const std::string& url) {
    if (url.empty()) return 1;
    spdlog::error("web capture: this build has no browser engine; the page is not captured");
    win::PostMessage(board_, UM_PAGES_DONE, 0, 0);
    return 0;
}

void CWebBrowserDlg::EndLoadWait() {}

}  // namespace crest::ink
