#pragma once
// "EraserWnd", the 50 x 50 eraser picture that the drawing window shows,
// moves and hides with the pointer in eraser mode; a pointer that moves
// over it takes it along too.

#include "platform/ui/ui.h"
#include "quillpad/windows/sketch_window.h"

namespace quillpad {

namespace ui = crest::ui;

class EraserWnd : public SketchWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    bool OnMouseMove(QPoint pt) override;
};

}  // namespace quillpad
