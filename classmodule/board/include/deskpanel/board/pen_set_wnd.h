#pragma once
// PenSetWnd: the colour and width pop-up of a pen tool bar. A choice goes as
// a pen style block to the window of its mode and hides the pop-up; a press
// outside it hides it too (it holds the mouse capture while shown).

#include <string>

#include "deskpanel/board/pen_tools.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class PenSetWnd : public crest::ui::SkinnedWindow {
  public:
    explicit PenSetWnd(std::string mode);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFile() override;

    const PenStyleBlock& Pen() const { return pen_; }

  private:
    void OnWindowInit(crest::ui::NotifyMsg& msg);
    // A width or colour option chosen: the pen changes and its window hears of it.
    void OnOption(const char* option);
    bool OnLButtonDown(QPoint pt) override;
    void OnKillFocus() override {}

    PenMode mode_;
    PenStyleBlock pen_;
};

}  // namespace deskpanel
