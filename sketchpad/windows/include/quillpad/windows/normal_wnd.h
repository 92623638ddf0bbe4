#pragma once
// "NormalWnd", the sketchpad's input window and controller: a full-screen
// layered window of constant alpha 1 (it catches input, all but unseen) or
// 0 (input passes through). It takes the mouse, the touch contacts and the
// protocol messages, and owns the canvas, the pen bar (in pen-bar mode) and
// the eraser cursor. The drawing logic is SketchPad's.

#include "platform/ui/ui.h"
#include "platform/win/types.h"
#include "quillpad/sketch_canvas.h"
#include "quillpad/sketch_pad.h"
#include "quillpad/windows/normal_paint_wnd.h"

namespace quillpad {

class NormalWnd : public SketchWindow, private SketchView {
  public:
    // With `penBarMode` the sketchpad starts with its pen bar, letting input
    // pass; without, it starts catching input for the pen.
    explicit NormalWnd(bool penBarMode);
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // Full screen, owned by `owner`, shown.
    static ui::CreateSpec Placement(crest::win::Hwnd owner);
    // Creates the window so.
    crest::win::Hwnd CreateOver(crest::win::Hwnd owner);

    const SketchPad& Pad() const { return pad_; }
    const SketchCanvas& Canvas() const { return canvas_; }
    NormalPaintWnd& CanvasWindow() { return paint_; }
    crest::win::Hwnd PenBar() const { return penBar_; }
    crest::win::Hwnd EraserCursor() const { return eraser_; }

  private:
    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    void OnTouch(const ui::TouchEventInfo& e) override;

    crest::win::Lresult OnSelectMsg();
    crest::win::Lresult OnDrawMsg();
    crest::win::Lresult OnSetPenMsg(crest::win::Message& m);
    crest::win::Lresult OnEraserMsg();
    crest::win::Lresult OnClearMsg();
    crest::win::Lresult OnRecallMsg();
    crest::win::Lresult OnRecoverMsg();
    crest::win::Lresult OnScreenShotMsg();
    crest::win::Lresult OnFluorescentMsg(crest::win::Message& m);
    crest::win::Lresult OnShapeMsg(crest::win::Message& m);
    crest::win::Lresult OnCloseMsg(crest::win::Message& m);

    // SketchView
    void SetInputPassThrough(bool through) override;
    void CaptureMouse(bool capture) override;
    void DismissPopups() override;
    void CreateEraserCursor() override;
    void PlaceEraserCursor(QPoint centre, bool shown) override;
    void PresentCanvas() override;

    const bool penBarMode_;
    SketchCanvas canvas_;
    SketchPad pad_;
    ui::Owned<NormalPaintWnd> paint_;
    crest::win::Hwnd penBar_ = 0;
    crest::win::Hwnd eraser_ = 0;
};

}  // namespace quillpad
