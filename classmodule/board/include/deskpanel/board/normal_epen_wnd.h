#pragma once
// NormalEpenWnd: the Normal pen's tool bar at the bottom of the screen:
// select, pen and eraser on the canvas "NormalPenWnd", undo, redo, the
// tool palette, and the colour and slide-to-clear pop-ups.

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/pen_tools.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class PenWnd;

class NormalEpenWnd : public crest::ui::SkinnedWindow {
  public:
    NormalEpenWnd(LecternInterface& module, crest::win::ThreadId hostThreadId);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    const PenStyleBlock& Pen() const { return pen_; }
    int EraserSize() const { return eraserSize_; }

  private:
    void OnSelect();
    void OnPen(crest::ui::NotifyMsg& msg);
    void OnEraser(crest::ui::NotifyMsg& msg);
    void OnRecall();
    void OnReform();
    void OnTool();
    bool OnMouseMove(QPoint pt) override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    void OnCommand(crest::win::Lparam command);
    void OnPenStyle(crest::win::Message& m);
    void OnEraserSize(int code);

    // The canvas's pen as the pen tool draws, and the eraser.
    void SelectPen();
    void SelectEraser();
    void RaiseWindows();
    PenWnd* Canvas() const;

    LecternInterface& module_;
    crest::ui::Option* pen_opt_ = nullptr;
    crest::ui::Option* eraser_opt_ = nullptr;
    crest::win::Hwnd canvas_;
    PenStyleBlock pen_;
    crest::win::ThreadId hostThreadId_;
    int eraserSize_ = kDefaultEraserSize;
};

// Deselects the buttons that never stay highlighted ("recall", "reform", "tool").
void DeselectCommandButtons(crest::ui::SkinnedWindow& bar);

}  // namespace deskpanel
