#include "dorided/clear_wnd.h"

#include "dorided/booth_messages.h"
#include "platform/win/messaging.h"
#include "skin/ClearWnd.h"

namespace crest::booth {

namespace skin = crest::skin::ClearWnd;

const ui::BindingTable& ClearWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<ClearWnd>("ClearWnd", {"ClearWnd.xml"})
                                              .Bind(&ClearWnd::clear_, skin::clear)
                                              .Bind(&ClearWnd::bkLabel_, skin::bkLabel);
    return table;
}
CREST_UI_REGISTER_WINDOW(ClearWnd);

bool ClearWnd::OnLButtonDown(QPoint pt) {
    const ui::Control* under = FindControlAt(pt);
    knob_.Press(pt.x(), under != nullptr && under->GetName() == "clear");
    return true;
}

bool ClearWnd::OnMouseMove(QPoint pt) {
    Apply(knob_.Move(pt.x()));
    return knob_.dragging();
}

bool ClearWnd::OnLButtonUp(QPoint) {
    Apply(knob_.Release());
    return true;
}

void ClearWnd::OnKillFocus() { win::PostMessage(GetHWND(), win::kWmClose); }

void ClearWnd::Apply(const ClearKnob::Step& step) {
    if (step.clear) {
        PostToBooth(kClientTitle, WM_BOOTH_PEN_CLEAR);
        Close(1);
        return;
    }
    if (!step.knob) return;
    clear_->SetFloatPos(QRect(*step.knob, ClearKnob::kTop, ClearKnob::kSize, ClearKnob::kSize));
    InvalidateRect(bkLabel_->GetPos());
}

}  // namespace crest::booth
