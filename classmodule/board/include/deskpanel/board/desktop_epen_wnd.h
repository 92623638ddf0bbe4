#pragma once
// Desktop pen mode: DesktopEpenWnd, a transparent full-screen overlay, with
// its canvas "DesktopPenWnd" (one drawing control, page key 0), the drag
// handle and the tool bar (select, pen, eraser, cut, close). "cut" hands a
// screenshot to the teacher program; "close" ends the mode.

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/pen_tools.h"
#include "deskpanel/board/window_openers.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class PenWnd;

class DesktopEpenWnd : public crest::ui::SkinnedWindow {
  public:
    DesktopEpenWnd(LecternInterface& module, crest::win::ThreadId hostThreadId)
        : module_(module), hostThreadId_(hostThreadId) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    PenWnd* Canvas() const;
    crest::win::Hwnd Handle() const { return handle_; }
    crest::win::Hwnd ToolBar() const { return toolBar_; }
    // The handle and the tool bar back to the topmost band.
    void RaiseBars();
    // "T|DesktopEpenWnd|" + picture to the host, then this overlay closes.
    void End(const std::string& picture);

  private:
    void InitWindow() override;
    void OnWindowInit(crest::ui::NotifyMsg& msg);
    void OnDestroy() override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;

    LecternInterface& module_;
    crest::win::Hwnd canvas_ = 0;
    crest::win::Hwnd handle_ = 0;
    crest::win::Hwnd toolBar_ = 0;
    crest::win::ThreadId hostThreadId_;
    PenStyleBlock pen_;
};

// The drag handle: a click without movement shows or hides the tool bar.
class DesktopEpenLeftWnd : public crest::ui::SkinnedWindow {
  public:
    DesktopEpenLeftWnd(const LecternInterface& module, crest::win::Hwnd desktop)
        : module_(module), desktop_(desktop) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void OnLogo();
    bool OnLButtonDown(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;

    const LecternInterface& module_;
    crest::win::Hwnd desktop_;
    HandleDrag drag_;
};

class DesktopEpenRightWnd : public crest::ui::SkinnedWindow {
  public:
    DesktopEpenRightWnd(LecternInterface& module, crest::win::Hwnd desktop);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void InitWindow() override;
    void OnSelect();
    void OnPen();
    void OnEraser();
    void OnCut();
    void OnClose();
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    DesktopEpenWnd* Desktop() const;
    void BothLayers(int alpha);
    // The current board to the bottom and the bars back on top.
    void BoardBelow();

    LecternInterface& module_;
    crest::win::Hwnd desktop_;
    crest::ui::Option* pen_ = nullptr;
    crest::ui::Option* eraser_ = nullptr;
    std::string tool_ = "select";
    int eraserSize_ = kDefaultEraserSize;
};

crest::win::Hwnd OpenDesktopPen(const DesktopPenRequest& request, LecternInterface& module);

}  // namespace deskpanel
