#pragma once
// The tablet window ("TabletWnd", skin "TabletWnd.xml"), run modally from
// the console's "TabletPCBtn": the QR code a tablet scans ("QRcodeLab") and
// the key it can type instead ("PassWordEdit"), a new key ("RefreshBtn"),
// "MinBtn" and "CloseBtn". Each opening makes a new key (tablet_pairing_logic.h),
// and so does a key tried wrongly too often (kRenewPairingKeyMsg).
// The key field keeps ASCII characters only.

#include "console/tablet_pairing_logic.h"
#include "platform/ui/ui.h"

namespace lectern {

class ConsoleOwner;

class CTabletWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CTabletWnd(ConsoleOwner& console, TabletPairingLogic::KeySource keys = {})
        : logic_(console, std::move(keys)) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;

  private:
    void OnClose() { Close(1); }
    void OnMin() { Minimize(); }
    void OnRefresh() { keyEdit_->SetText(logic_.Refresh()); }
    void OnKeyEdited();

    crest::ui::Label* qrCode_ = nullptr;  // "QRcodeLab"
    crest::ui::Edit* keyEdit_ = nullptr;  // "PassWordEdit"
    TabletPairingLogic logic_;
};

// Shows the picture of a pairing window's QR code in `label`, or says that
// it could not be made.
void ShowPairingQrCode(crest::ui::Label& label, const PairingWindowShown& shown);

}  // namespace lectern
