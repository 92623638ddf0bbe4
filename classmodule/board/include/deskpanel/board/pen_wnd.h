#pragma once
// PenWnd: the full-screen layered canvas that holds one drawing control per
// page key. It draws nothing: at alpha 0 clicks pass through it, at alpha 1
// it catches presses and hands them to the board window it made current.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "deskpanel/board/capture_edit.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_tools.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

class PenWnd : public crest::ui::SkinnedWindow, public PenCanvas {
  public:
    // mode: "Normal", "eBoard" or "Desktop".
    PenWnd(LecternInterface& module, std::string mode);
    ~PenWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // PenCanvas
    void ShowPage(int pageKey) override;
    void HidePage(int pageKey) override;
    void SelectPage(int pageKey, int penMode) override;
    void EnableCurrent(bool enable) override;
    void SetCurrentColour(int red, int green, int blue) override;
    void SetCurrentLineSize(int width) override;
    Pen CurrentPen() const override { return {pen_.red, pen_.green, pen_.blue, pen_.width}; }

    // The canvas's pen (owners overwrite it with pen style blocks).
    const PenStyleBlock& PenStyle() const { return pen_; }
    void SetPenStyle(const PenStyleBlock& pen) { pen_ = pen; }
    // The pen tool on page `pageKey` with `pen`, or the eraser of `size`
    // pixels: the current control enabled, the page selected, its colour
    // and width set.
    void UsePen(int pageKey, const PenStyleBlock& pen);
    void UseEraser(int pageKey, int size);
    // The current control's undo, redo and clear; nothing without one.
    void Undo();
    void Redo();
    void Clear();

    // The current page's control; nullptr before the first page.
    CCaptureEdit* Current() const { return current_; }
    std::size_t PageCount() const { return pages_.size(); }
    const std::string& Mode() const { return mode_; }

  private:
    void InitWindow() override;
    void OnDestroy() override;
    bool OnLButtonDown(QPoint pt) override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    void OnCommand(crest::win::Wparam wparam, crest::win::Lparam lparam);
    void ShowOrHide(int pageKey, bool show);
    // Makes `board` the module's current board window, and remembers it.
    void MakeCurrentBoard(crest::win::Hwnd board);

    LecternInterface& module_;
    std::vector<std::pair<int, std::unique_ptr<CCaptureEdit>>> pages_;
    CCaptureEdit* current_ = nullptr;
    // Every board window this canvas made current (they may be gone first).
    std::vector<crest::win::Hwnd> boards_;
    PenStyleBlock pen_;
    std::string mode_;
};

}  // namespace deskpanel
