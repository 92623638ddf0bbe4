#pragma once
// The pairing pop-up of the lecture screen ("TabletQRCodeWnd", skin
// "TabletQRCodeWnd.xml"): the QR code ("QRcodeLab") and the key
// ("SecretKeyLab") beside the right tool strip that opened it. It holds the
// mouse capture, so a press anywhere reaches it: a press outside it closes
// it (tablet_pairing_logic.h says what happens to the strip first); a press
// inside goes to its controls. Each opening makes a new key, and so does a
// key tried wrongly too often (kRenewPairingKeyMsg).

#include "console/tablet_pairing_logic.h"
#include "platform/ui/ui.h"
#include "platform/win/types.h"

namespace lectern {

class ConsoleOwner;

class CTabletQRCodeWnd : public crest::ui::SkinnedWindow {
  public:
    CTabletQRCodeWnd(ConsoleOwner& console, TabletQRCodeStrip& strip,
                     TabletPairingLogic::KeySource keys = {})
        : console_(console), strip_(strip), logic_(console, std::move(keys)) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;

  private:
    ConsoleOwner& console_;
    TabletQRCodeStrip& strip_;
    crest::ui::Label* qrCode_ = nullptr;  // "QRcodeLab"
    crest::ui::Label* key_ = nullptr;     // "SecretKeyLab"
    TabletPairingLogic logic_;
};

// Opens the pop-up for `console`, owned by the strip's window, at `rect`
// (325 x 314 beside the strip), topmost and shown, and gives it the mouse
// capture. The strip must outlive it (its window owns the pop-up's). The
// handle, or 0 when it could not be made.
crest::win::Hwnd OpenTabletQRCodeWnd(ConsoleOwner& console, TabletQRCodeStrip& strip,
                                     crest::win::Hwnd strip_window, const crest::win::Rect& rect,
                                     TabletPairingLogic::KeySource keys = {});

}  // namespace lectern
