#pragma once
// PromptWnd: the notice that the blackboard has as many pages as it may
// (skin "prompt.xml"). Its "close" closes the mask it was given, which takes
// the box along (it is owned by the mask), and the box itself.

#include "deskpanel/board/notice_logic.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class PromptWnd : public crest::ui::SkinnedWindow {
  public:
    explicit PromptWnd(crest::win::Hwnd mask = 0) : logic_(mask, 0) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    bool OnKey(const crest::ui::KeyInput& e) override { return true; }

  private:
    void OnClose();

    NoticeBoxLogic logic_;
};

}  // namespace deskpanel
