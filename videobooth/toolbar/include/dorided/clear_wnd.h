#pragma once
// The slide-to-clear window "ClearWnd" that a second click on the eraser
// opens above the tool bar: dragging the knob "clear" to the end of its
// track "bkLabel" clears the pen drawing (3045 to the client window) and
// closes the window with 1; a click anywhere else closes it.

#include "dorided/clear_knob.h"
#include "platform/ui/ui.h"

namespace crest::booth {

class ClearWnd : public ui::SkinnedWindow {
  public:
    static constexpr int kWidth = 170;
    static constexpr int kHeight = 55;

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;
    void OnKillFocus() override;

  private:
    void Apply(const ClearKnob::Step& step);

    ClearKnob knob_;
    ui::Control* clear_ = nullptr;    // the knob
    ui::Control* bkLabel_ = nullptr;  // its track
};

}  // namespace crest::booth
