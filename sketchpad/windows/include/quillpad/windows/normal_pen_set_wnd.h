#pragma once
// "NormalPenSetWnd", the pen-setting pop-up above the pen button: each click
// sends the drawing window the pen's colour and width. It stays open; the
// pen bar and a press on the drawing window hide it.

#include "platform/ui/ui.h"
#include "quillpad/pen_setting.h"
#include "quillpad/windows/sketch_window.h"

namespace quillpad {

namespace ui = crest::ui;

class NormalPenSetWnd : public SketchWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void OnOption(int number);

    PenSetting setting_;
};

}  // namespace quillpad
