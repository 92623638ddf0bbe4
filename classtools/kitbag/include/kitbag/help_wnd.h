#pragma once
// The help window "HelpWnd": the whole screen, an embedded browser showing
// one help page, and a close button.

#include <memory>
#include <string>

#include "platform/ui/bindings.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace crest::browser {
class Browser;
}

namespace kitbag {

// The skin's "WebBrowser" control: hosts the embedded browser's widget.
class CWebBrowserUI : public crest::ui::WndHost {
  public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;
    std::string GetClass() const override { return "WebBrowser"; }
    // Makes the browser (once) inside the control and loads the page. False
    // when the browser engine cannot be started here.
    bool Navigate(const std::string& page);
    crest::browser::Browser* Browser() const { return browser_.get(); }

  private:
    std::shared_ptr<crest::browser::Browser> browser_;
};

class CHelpWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CHelpWnd(std::string page) : page_(std::move(page)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;
    void InitWindow() override;
    bool OnKeyDown(int qt_key) override;

    const std::string& Page() const { return page_; }
    // The end of the page's load: whether it loaded, and its title.
    bool LoadDone() const { return load_done_; }
    bool LoadOk() const { return load_ok_; }
    const std::string& LoadedTitle() const { return loaded_title_; }

  private:
    void OnClose() { Close(1); }

    std::string page_;
    CWebBrowserUI* browser_ = nullptr;
    bool load_done_ = false;
    bool load_ok_ = false;
    std::string loaded_title_;
};

}  // namespace kitbag
