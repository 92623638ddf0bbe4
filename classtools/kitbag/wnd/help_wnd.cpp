#include "kitbag/help_wnd.h"

#include <QString>

#include "common/titles/window_titles.h"
#include "kitbag/operation_log.h"
#include "kitbag/skin_setup.h"
#include "kitbag/tool_keys.h"
#include "skin/HelpWnd.h"
#ifdef KITBAG_HAVE_BROWSER
#include "platform/browser/browser.h"
#endif

namespace crest::browser {
// Without the browser engine the control stays empty.
#ifndef KITBAG_HAVE_BROWSER
class Browser {
  public:
    virtual ~Browser() = default;
};
#endif
}  // namespace crest::browser

namespace kitbag {

namespace skin = crest::skin::HelpWnd;

// The help page's browser: the window's own control, which its factory makes.
constexpr crest::ui::ControlName<CWebBrowserUI> kBrowser{skin::help_browser.name};

CWebBrowserUI::CWebBrowserUI() = default;
CWebBrowserUI::~CWebBrowserUI() = default;

bool CWebBrowserUI::Navigate(const std::string& page) {
#ifdef KITBAG_HAVE_BROWSER
    if (!browser_) {
        browser_ = crest::browser::CreateBrowser(nullptr);
        if (!browser_) return false;
        AttachWidget(browser_->Widget());
    }
    return browser_->Navigate(page);
#else
    return false;
#endif
}

std::string CHelpWnd::GetSkinFolder() { return SkinFolder(); }

const crest::ui::BindingTable& CHelpWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CHelpWnd>(crest::titles::kHelp, {"HelpWnd.xml"})
            .Controls([](const std::string& class_name) -> std::unique_ptr<crest::ui::Control> {
                if (QString::fromStdString(class_name).compare("WebBrowser", Qt::CaseInsensitive) ==
                    0)
                    return std::make_unique<CWebBrowserUI>();
                return nullptr;
            })
            .Bind(&CHelpWnd::browser_, kBrowser)
            .OnClick(skin::closebtn, &CHelpWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CHelpWnd);

void CHelpWnd::InitWindow() {
    CWebBrowserUI* browser = browser_;
    if (!browser->Navigate(page_)) {
        WriteOperationLog("帮助页面无法打开：%s", page_.c_str());
        load_done_ = true;
        return;
    }
#ifdef KITBAG_HAVE_BROWSER
    browser->Browser()->SetLoadFinished([this](bool ok, const std::string& title) {
        load_done_ = true;
        load_ok_ = ok;
        loaded_title_ = title;
    });
#endif
}

bool CHelpWnd::OnKeyDown(int qt_key) { return HandleToolKey(*this, qt_key); }

}  // namespace kitbag
