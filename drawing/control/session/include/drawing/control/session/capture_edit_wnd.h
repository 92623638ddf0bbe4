#pragma once
// The drawing control's own window, a child of its host's window where the
// host sites the control: its rectangle drawn with a black pen over a white
// brush and the control's text centred on it.

#include "platform/ui/skinned_window.h"

namespace crest::ink {

class PaintedSurface;

inline constexpr const char* kCaptureEditWindowClass = "CaptureEdit";

class CaptureEditWnd : public ui::SkinnedWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;

    // OnDraw: the bounds' rectangle and the text, clipped to the bounds.
    static void Draw(QPainter& p, const QRect& bounds);

  private:
    PaintedSurface* view_ = nullptr;
};

}  // namespace crest::ink
