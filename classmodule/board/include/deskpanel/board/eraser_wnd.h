#pragma once
// EraserWnd: the square eraser cursor over the board. A move over it keeps
// it centred on the pointer and goes on erasing on the board underneath;
// the release closes it.

#include "platform/ui/skinned_window.h"

namespace deskpanel {

class EraserWnd : public crest::ui::SkinnedWindow {
  public:
    // `board`: the board window the eraser's moves go to.
    EraserWnd(crest::win::Hwnd board, int size);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    int Size() const { return size_; }

  private:
    void InitWindow() override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;

    crest::win::Hwnd board_;
    int size_;
    crest::ui::Control* pic_ = nullptr;
};

}  // namespace deskpanel
