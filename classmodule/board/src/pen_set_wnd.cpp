/*
 * A pop-up for choosing the pen style. Each click updates pen_, posts the whole style to the
 * window that belongs to the mode, and hides the pop-up. Because it is hidden and not closed, pen_
 * carries earlier choices into the next showing.
 */
#include "deskpanel/board/pen_set_wnd.h"

#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "platform/ui/controls.h"
#include "platform/win/messaging.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace win = crest::win;

const ui::BindingTable& PenSetWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<PenSetWnd>("PenSetWnd", {"penset.xml", "penset1.xml"})
            .Folder(kSkinSubfolder)
            .On("windowinit", "", &PenSetWnd::OnWindowInit)
            .OnClick("", &PenSetWnd::OnClick);
    return table;
}
CREST_UI_REGISTER_WINDOW(PenSetWnd);

// An unknown mode name falls back to kNormal. pen_ is built from mode_, so mode_ has to be
// declared first in the class.
PenSetWnd::PenSetWnd(std::string mode)
    : mode_(PenModeOf(mode).value_or(PenMode::kNormal)), pen_(DefaultPen(mode_)) {}

std::string PenSetWnd::GetSkinFile() {
    return mode_ == PenMode::kDesktop ? "penset1.xml" : "penset.xml";
}

void PenSetWnd::OnWindowInit(ui::NotifyMsg&) {
    if (mode_ != PenMode::kEboard) return;
    if (auto* white = Find<ui::Option>("option_15")) white->Selected(true, true);
}

void PenSetWnd::OnClick(ui::NotifyMsg& msg) {
    pen_ = ApplyPenOption(msg.senderName, pen_);
    const win::Hwnd target = FindModuleWindow(TitlesOf(mode_).penStyle);
    // Without its window the block is not made and the pop-up stays.
    if (target == 0) return;
    win::PostMessage(target, UM_SET_PEN_STYLE, 0, 0, win::MakePayload<PenStyleBlock>(pen_));
    ReleaseCapture();
    ShowWindow(false);
}

bool PenSetWnd::OnLButtonDown(QPoint pt) {
    const win::Rect r = GetRect();
    // While the mouse is captured, presses outside the window arrive here too and dismiss it. The
    // far edges count as outside: at width 200, x 199 is in and 200 is out.
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= r.width || pt.y() >= r.height) {
        ShowWindow(false);
        ReleaseCapture();
    }
    const ui::Control* under = FindControlAt(pt);
    return under == nullptr || under->GetName().empty();
}

}  // namespace deskpanel
