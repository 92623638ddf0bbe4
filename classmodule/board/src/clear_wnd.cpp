/*
 * Runs the eraser pop-up, which offers three sizes and a knob that is dragged to clear the page.
 * Choices are posted to the eraser bar of the window's own pen mode, after which the pop-up hides
 * instead of closing. ClearKnob holds the drag state between press, move and release, and this
 * window only places the control where it says.
 */
#include "deskpanel/board/clear_wnd.h"

#include <string>

#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "platform/win/messaging.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace win = crest::win;

const ui::BindingTable& ClearWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ClearWnd>("ClearWnd", {"clear.xml", "clear1.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&ClearWnd::clear_, "clear")
            .OnClick("small", &ClearWnd::OnSize)
            .OnClick("mid", &ClearWnd::OnSize)
            .OnClick("big", &ClearWnd::OnSize);
    return table;
}
CREST_UI_REGISTER_WINDOW(ClearWnd);

// A mode text that PenModeOf doesn't know falls back to the normal pen.
ClearWnd::ClearWnd(std::string mode) : mode_(PenModeOf(mode).value_or(PenMode::kNormal)) {}

std::string ClearWnd::GetSkinFile() {
    return mode_ == PenMode::kDesktop ? "clear1.xml" : "clear.xml";
}

int ClearWnd::KnobX() const { return clear_->GetPos().x(); }

void ClearWnd::Hide() {
    ReleaseCapture();
    ShowWindow(false);
}

void ClearWnd::OnSize(ui::NotifyMsg& msg) {
    // The codes 1 to 3 travel in lparam; the tool bars turn them into a size with
    // ApplyEraserSizeCode.
    const int code = msg.senderName == "small" ? 1 : msg.senderName == "mid" ? 2 : 3;
    PostToModuleWindow(TitlesOf(mode_).eraserBar, UM_SET_ERASER_SIZE, 0, code);
    Hide();
}

void ClearWnd::PlaceKnob(int x) {
    clear_->SetAttribute("pos", std::to_string(x) + "," + std::to_string(ClearKnob::kTop) + ",0,0");
}

bool ClearWnd::OnLButtonDown(QPoint pt) {
    const win::Rect r = GetRect();
    // A press outside the window's own rectangle dismisses the pop-up.
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= r.width || pt.y() >= r.height) Hide();
    const ui::Control* under = FindControlAt(pt);
    knob_.OnPress(pt.x(), under == clear_);
    const std::string name = under != nullptr ? under->GetName() : "";
    return !(name == "clear" || name == "small" || name == "mid" || name == "big");
}

bool ClearWnd::OnMouseMove(QPoint pt) {
    if (const auto x = knob_.OnMove(pt.x())) PlaceKnob(*x);
    return false;
}

bool ClearWnd::OnLButtonUp(QPoint) {
    if (!knob_.dragging()) return false;
    const ClearKnob::Release r = knob_.OnRelease();
    // A release that clears also hides the pop-up; otherwise the knob only moves to the place
    // ClearKnob gives, if any.
    if (r.clear) {
        PostToModuleWindow(TitlesOf(mode_).eraserBar, UM_WND_COMMAND, 0, ClearCommandOf(mode_));
        if (r.knobX) PlaceKnob(*r.knobX);
        Hide();
    } else if (r.knobX) {
        PlaceKnob(*r.knobX);
    }
    return false;
}

}  // namespace deskpanel
