#pragma once
// MaskWnd: a full-screen layered window of a given opacity that dims (60) or
// merely blocks (1) the screen behind a box. The box is owned by the mask
// and closes it when it closes; the mask's clicks also steer the preview.

#include <string>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/mask_logic.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

inline constexpr int kMaskBarrier = 1;   // invisible, catches every click
inline constexpr int kMaskDimming = 60;  // a visible dimming

class MaskWnd : public crest::ui::SkinnedWindow {
  public:
    // `screenWidth`: the module's screen width, which a double click's code needs.
    MaskWnd(int opacity, int screenWidth) : opacity_(opacity), screenWidth_(screenWidth) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnLButtonDblClk(QPoint pt) override;
    bool OnMouse(const crest::ui::MouseInput& e) override;

    int opacity() const { return opacity_; }

  private:
    void OnPressTimer();

    int opacity_;
    int screenWidth_;
};

// Makes a mask owned by `owner` over the whole screen (the size `module`
// gives), shown; `title` "MaskWnd" unless the creator names another. 0 on
// failure.
crest::win::Hwnd OpenMask(const LecternInterface& module, crest::win::Hwnd owner, int opacity,
                          const std::string& title = "MaskWnd", bool topmost = false);

}  // namespace deskpanel
