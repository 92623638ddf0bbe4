#pragma once
// The screen-region capture dialog: covers the screen with a picture of it
// frozen when the dialog was made, darkens all but the region the user drags
// out, and on OK (its button or a double click inside) puts the region on
// the clipboard and ends with kSpyOk.
//
//   if (CScreenSpyDlg::Run(owner) == CScreenSpyDlg::kSpyOk) board.PasteFromClipboard({0, 0});

#include <QImage>

#include "drawing/control/tools/png_image.h"
#include "drawing/control/tools/screen_spy_selection.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_owner.h"
#include "platform/win/types.h"

namespace crest::ink {

class PaintedSurface;

inline constexpr const char* kScreenSpyTitle = "CScreenSpyDlg";

class CScreenSpyDlg : public ui::SkinnedWindow {
  public:
    static constexpr int kSpyOk = 1;
    static constexpr int kSpyCancel = 2;
    // PNG resources: the button strip, the handle mark, the shade tile.
    static constexpr int kButtonsPng = 135;
    static constexpr int kHandlePng = 136;
    static constexpr int kShadePng = 137;

    // Freezes the screen (platform/gfx's screen source) and loads the pictures.
    CScreenSpyDlg();
    ~CScreenSpyDlg() override;

    // Runs the dialog modally over the whole screen: kSpyOk or kSpyCancel.
    static int Run(win::Hwnd owner);
    static ui::CreateSpec Spec(win::Hwnd owner);

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;
    bool OnMouse(const ui::MouseInput& e) override;
    bool OnKey(const ui::KeyInput& e) override;

    // The part of the screen in `rect` (clamped to it), from the frozen
    // picture, put on the clipboard as well; or from the live screen. Null
    // for an empty rectangle.
    QImage CaptureRect(const Rect& rect, bool fromFrozen);

    const ScreenSpySelection& Selection() const { return sel_; }
    const QImage& Frozen() const { return frozen_; }

  private:
    void Apply(const SpyResult& r);
    void PaintScreen(QPainter& p);
    void Shade(QPainter& p, const QRect& area) const;

    PaintedSurface* surface_ = nullptr;
    ScreenSpySelection sel_;
    QImage frozen_;
    CPngImage2 m_imgShade;
    CPngImage2 m_imgHandle;
    CPngImage2 m_imgButtons;
};

}  // namespace crest::ink
