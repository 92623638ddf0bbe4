#pragma once
// "NormalEpenWnd", the pen bar at the bottom of the screen.

#include "platform/ui/ui.h"

namespace quillpad {

namespace ui = crest::ui;

class NormalEpenWnd : public ui::SkinnedWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
};

}  // namespace quillpad
