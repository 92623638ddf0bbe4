/*
 * Shows a topmost window with the pairing QR code and key that closes on a click outside it.
 * OpenTabletQRCodeWnd creates the window and gives it the mouse capture, so that presses beyond
 * its edges still reach OnLButtonDown. InitWindow fills both labels from logic_.Open(), and a
 * later renew message sets only the key label.
 */
#include "console/tablet_qrcode_wnd.h"

#include "console/cast_windows.h"
#include "console/tablet_wnd.h"
#include "shell/startup_globals.h"
#include "skin/TabletQRCodeWnd.h"

namespace lectern {

namespace skin = crest::skin::TabletQRCodeWnd;
namespace ui = crest::ui;

const ui::BindingTable& CTabletQRCodeWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CTabletQRCodeWnd>(kTabletQRCodeWndTitle, {"TabletQRCodeWnd.xml"})
            .Bind(&CTabletQRCodeWnd::qrCode_, skin::QRcodeLab)
            .Bind(&CTabletQRCodeWnd::key_, skin::SecretKeyLab)
            .OnMessage(kRenewPairingKeyMsg,
                       [](CTabletQRCodeWnd& w) { w.key_->SetText(w.logic_.Refresh()); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CTabletQRCodeWnd);

void CTabletQRCodeWnd::InitWindow() {
    const PairingWindowShown shown = logic_.Open();
    ShowPairingQrCode(*qrCode_, shown);
    key_->SetText(shown.key);
}

bool CTabletQRCodeWnd::OnLButtonDown(QPoint pt) {
    const crest::win::Rect rect = GetRect();
    // pt is relative to the window, so the rectangle starts at 0,0. With a width of 300, x = 299
    // is still inside and x = 300 is outside.
    if (QRect(0, 0, rect.width, rect.height).contains(pt)) return false;
    const auto x = OnTabletQRCodeOutsideClick(console_, strip_, g_nScreenWidth);
    // Only x is replaced; y keeps its place on the screen, so rect.y 200 with pt.y -30 gives 170.
    if (x) ui::SetCursorPos(QPoint(*x, rect.y + pt.y()));
    Close(1);
    return true;
}

crest::win::Hwnd OpenTabletQRCodeWnd(ConsoleOwner& console, TabletQRCodeStrip& strip,
                                     crest::win::Hwnd strip_window, const crest::win::Rect& rect,
                                     TabletPairingLogic::KeySource keys) {
    ui::CreateSpec spec;
    spec.owner = strip_window;
    spec.title = kTabletQRCodeWndTitle;
    spec.options.rect = rect;
    spec.options.topmost = true;
    spec.options.tool = true;
    spec.options.visible = true;
    const crest::win::Hwnd hwnd = ui::Open<CTabletQRCodeWnd>(spec, console, strip, std::move(keys));
    // Without the capture, presses outside would go to other windows and never close this one.
    if (auto* window = ui::FromHandle<CTabletQRCodeWnd>(hwnd)) window->SetCapture();
    return hwnd;
}

}  // namespace lectern
