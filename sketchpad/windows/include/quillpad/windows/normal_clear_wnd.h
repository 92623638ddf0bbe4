#pragma once
// "NormalClearWnd", the slide-to-clear pop-up above the eraser button: the
// knob dragged 140 pixels to the right clears the sketchpad and closes it.

#include "platform/ui/ui.h"
#include "quillpad/clear_slider.h"
#include "quillpad/windows/sketch_window.h"

namespace quillpad {

namespace ui = crest::ui;

class NormalClearWnd : public SketchWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;
    void PlaceKnob(int x);

    ui::Button* knob_ = nullptr;
    ClearSlider slider_;
};

}  // namespace quillpad
