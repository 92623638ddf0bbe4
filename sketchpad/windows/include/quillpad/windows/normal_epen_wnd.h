#pragma once
// "NormalEpenWnd", the pen bar at the bottom of the screen: select, pen,
// eraser, undo and redo (the tools option lies beyond its right edge). It
// posts the protocol messages to the drawing window and opens the
// pen-setting window and the clear slider above its buttons.

#include "platform/ui/ui.h"
#include "quillpad/pen_bar.h"
#include "quillpad/windows/sketch_window.h"

namespace quillpad {

namespace ui = crest::ui;

class NormalEpenWnd : public SketchWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // Hides the pen-setting window and closes the clear slider, when open.
    void DismissPopups();

  private:
    template <PenBarOption O>
    static void Chose(NormalEpenWnd& w, ui::NotifyMsg& msg);
    void OnOption(ui::NotifyMsg& msg, PenBarOption chosen);
    bool OnLButtonDown(QPoint pt) override;
    void TogglePenSetting();
    void OpenClearSlider();
    // The screen point of a client point of the bar.
    QPoint ScreenPoint(QPoint client) const;
    // The pop-ups this bar opened, 0 once they are gone.
    crest::win::Hwnd PenSetting() const;
    crest::win::Hwnd ClearSlider() const;

    ui::Option* select_ = nullptr;
    ui::Option* pen_ = nullptr;
    ui::Option* eraser_ = nullptr;
    crest::win::Hwnd penSetting_ = 0;
    crest::win::Hwnd clearSlider_ = 0;
};

}  // namespace quillpad
