#pragma once
// ClearWnd: the eraser-size and slide-to-clear pop-up of a pen tool bar.

#include "deskpanel/board/pen_tools.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class ClearWnd : public crest::ui::SkinnedWindow {
  public:
    explicit ClearWnd(std::string mode);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFile() override;

    int KnobX() const;

  private:
    // An eraser size chosen: 1 small, 2 middle, 3 big.
    void OnSize(int code);
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;
    void OnKillFocus() override {}
    void PlaceKnob(int x);
    void Hide();

    PenMode mode_;
    ClearKnob knob_;
    crest::ui::Button* clear_ = nullptr;
};

}  // namespace deskpanel
