#pragma once
// AskWnd: a yes/no question box (skin "ask.xml"). "comfirm" ends it with 1,
// the close buttons with 0. It closes the mask it was given, and a confirm
// tells the window it was given (UM_WND_COMMAND (0, 0)); nobody else.

#include <string>

#include "deskpanel/board/notice_logic.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class AskWnd : public crest::ui::SkinnedWindow {
  public:
    // `mask`: the mask the box stands on (0: none); `confirmTarget`: the
    // window told of a confirmation (0: none).
    explicit AskWnd(std::string question, crest::win::Hwnd mask = 0,
                    crest::win::Hwnd confirmTarget = 0)
        : question_(std::move(question)), logic_(mask, confirmTarget) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnKey(const crest::ui::KeyInput& e) override { return true; }  // only the buttons end it

  private:
    void OnConfirm() { End(logic_.OnConfirm()); }
    void OnDismiss() { End(logic_.OnDismiss()); }
    void End(const BoxEnd& end);

    std::string question_;
    NoticeBoxLogic logic_;
    crest::ui::Label* content_ = nullptr;
};

// Asks `question` in a modal box owned by `owner`, centred on it; 1 for
// confirm, 0 otherwise (also when the box cannot be made).
int AskQuestion(crest::win::Hwnd owner, const std::string& question, crest::win::Hwnd mask = 0,
                crest::win::Hwnd confirmTarget = 0);

}  // namespace deskpanel
