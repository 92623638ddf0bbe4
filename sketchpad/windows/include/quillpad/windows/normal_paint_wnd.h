#pragma once
// "NormalPaintWnd", the visible layer of the sketchpad: a full-screen window
// that shows the canvas's surface with its per-pixel alpha over whatever
// lies beneath, and takes no input (mouse and touch go to the drawing
// window). It presents only what the canvas says changed.

#include <QRect>

#include "platform/ui/ui.h"
#include "quillpad/sketch_canvas.h"
#include "quillpad/windows/sketch_window.h"

namespace quillpad {

namespace ui = crest::ui;

// The control that paints a canvas's surface ("SketchSurface" in skins).
class SketchSurface : public ui::Control {
  public:
    std::string GetClass() const override { return "SketchSurface"; }
    void SetCanvas(const SketchCanvas* canvas) { canvas_ = canvas; }

  protected:
    void PaintBk(QPainter& p) override;

  private:
    const SketchCanvas* canvas_ = nullptr;
};

class NormalPaintWnd : public SketchWindow {
  public:
    // Shows `canvas`, which outlives the window.
    explicit NormalPaintWnd(SketchCanvas& canvas) : canvas_(canvas) {}
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // Creates the window owned by `owner`, full screen and shown.
    crest::win::Hwnd CreateOver(crest::win::Hwnd owner);
    // Shows what changed on the canvas since the last present.
    void Present();

  private:
    void InitWindow() override;

    SketchCanvas& canvas_;
    SketchSurface* surface_ = nullptr;
};

}  // namespace quillpad
