/*
 * Runs the pairing window in which the key stands in an edit field. InitWindow takes the picture
 * and key from logic_.Open(), and the binding table routes buttons, edits and the renew message to
 * the methods. The refresh button and the message share OnRefresh, so both renew alike.
 */
#include "console/tablet_wnd.h"

#include "skin/TabletWnd.h"

namespace lectern {

namespace skin = crest::skin::TabletWnd;
namespace ui = crest::ui;

const ui::BindingTable& CTabletWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CTabletWnd>("TabletWnd", {"TabletWnd.xml"})
            .Bind(&CTabletWnd::qrCode_, skin::QRcodeLab)
            .Bind(&CTabletWnd::keyEdit_, skin::PassWordEdit)
            .OnClick(skin::CloseBtn, &CTabletWnd::OnClose)
            .OnClick(skin::MinBtn, &CTabletWnd::OnMin)
            .OnClick(skin::RefreshBtn, &CTabletWnd::OnRefresh)
            .OnText(skin::PassWordEdit, &CTabletWnd::OnKeyEdited)
            .OnMessage(kRenewPairingKeyMsg, &CTabletWnd::OnRefresh);
    return table;
}
CREST_UI_REGISTER_WINDOW(CTabletWnd);

void ShowPairingQrCode(ui::Label& label, const PairingWindowShown& shown) {
    // Each branch clears what the other one sets, so a label filled a second time never shows an
    // old picture behind the failure text.
    if (shown.qr_picture.empty()) {
        label.SetBkImage("");
        label.SetText("二维码生成失败，请使用密钥连接");
    } else {
        label.SetText("");
        label.SetBkImage(shown.qr_picture);
    }
}

void CTabletWnd::InitWindow() {
    const PairingWindowShown shown = logic_.Open();
    ShowPairingQrCode(*qrCode_, shown);
    keyEdit_->SetText(shown.key);
}

void CTabletWnd::OnKeyEdited() {
    // The caret of the layer's edit always stands at the end of its text.
    const std::string text = keyEdit_->GetText();
    const std::string kept = KeepAscii(text);
    // Unchanged text is not written back, so plain ASCII typing goes on undisturbed.
    if (kept != text) keyEdit_->SetText(kept);
}

}  // namespace lectern
