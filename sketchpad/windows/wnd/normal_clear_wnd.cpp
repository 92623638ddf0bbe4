#include "quillpad/windows/normal_clear_wnd.h"

#include <string>

#include "platform/win/messaging.h"
#include "quillpad/own_windows.h"
#include "quillpad/sketch_messages.h"
#include "skin/quillpad/clear.h"

namespace quillpad {

namespace skin = crest::skin::quillpad::clear;

const ui::BindingTable& NormalClearWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<NormalClearWnd>(kClearSliderTitle, {"clear.xml"})
            .Folder(kSkinFolder)
            .Bind(&NormalClearWnd::knob_, skin::clear);
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalClearWnd);

void NormalClearWnd::PlaceKnob(int x) {
    knob_->SetAttribute("pos",
                        std::to_string(x) + "," + std::to_string(ClearSlider::kKnobTop) + ",0,0");
}

bool NormalClearWnd::OnLButtonDown(QPoint pt) {
    SetCapture();
    slider_.OnPress(pt.x(), FindControlAt(pt) == knob_);
    return true;
}

bool NormalClearWnd::OnMouseMove(QPoint pt) {
    if (const auto x = slider_.OnMove(pt.x())) PlaceKnob(*x);
    return true;
}

bool NormalClearWnd::OnLButtonUp(QPoint) {
    ReleaseCapture();
    const ClearSlider::Release r = slider_.OnRelease();
    if (r.knobX) PlaceKnob(*r.knobX);
    if (r.clear) {
        if (const win::Hwnd drawing = FindOwnWindow(kDrawingWindowTitle))
            win::PostMessage(drawing, WM_SKETCH_CLEAR_MSG);
        Close();
    }
    return true;
}

}  // namespace quillpad
