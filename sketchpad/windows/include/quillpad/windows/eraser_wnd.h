#pragma once
// "EraserWnd", the 50 x 50 eraser picture that the drawing window moves
// with the pointer in eraser mode.

#include "platform/ui/ui.h"

namespace quillpad {

namespace ui = crest::ui;

class EraserWnd : public ui::SkinnedWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
};

}  // namespace quillpad
