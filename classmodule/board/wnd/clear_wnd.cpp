/*
 * Runs the eraser pop-up: a click picks one of three sizes, and dragging the knob can clear the
 * drawing. Nothing is drawn or erased here; the size code or the clear command is posted to the
 * bar that TitlesOf names for the window's mode, and the pop-up then hides. Press, move and
 * release all feed the one knob_ tracker, which decides where the knob goes and whether a release
 * counts as a clear.
 */
#include "deskpanel/board/clear_wnd.h"

#include <string>

#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "platform/win/messaging.h"
#include "skin/deskpanel/clear.h"
#include "skin/deskpanel/clear1.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

namespace {
// The eraser sizes and the knob, in both skins.
constexpr auto kSmall = ui::InEvery(skin::clear::small, skin::clear1::small);
constexpr auto kMid = ui::InEvery(skin::clear::mid, skin::clear1::mid);
constexpr auto kBig = ui::InEvery(skin::clear::big, skin::clear1::big);
constexpr auto kKnob = ui::InEvery(skin::clear::clear, skin::clear1::clear);
}  // namespace

const ui::BindingTable& ClearWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ClearWnd>("ClearWnd", {"clear.xml", "clear1.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&ClearWnd::clear_, kKnob)
            .OnClick(kSmall, [](ClearWnd& w) { w.OnSize(1); })
            .OnClick(kMid, [](ClearWnd& w) { w.OnSize(2); })
            .OnClick(kBig, [](ClearWnd& w) { w.OnSize(3); });
    return table;
}
CREST_UI_REGISTER_WINDOW(ClearWnd);

// Mode text that PenModeOf does not recognise falls back to kNormal.
ClearWnd::ClearWnd(std::string mode) : mode_(PenModeOf(mode).value_or(PenMode::kNormal)) {}

std::string ClearWnd::GetSkinFile() {
    return mode_ == PenMode::kDesktop ? "clear1.xml" : "clear.xml";
}

int ClearWnd::KnobX() const { return clear_->GetPos().x(); }

void ClearWnd::Hide() {
    ReleaseCapture();
    ShowWindow(false);
}

// The code is a choice from 1 to 3, not a width; the desktop and whiteboard tool bars turn it into
// a size with ApplyEraserSizeCode.
void ClearWnd::OnSize(int code) {
    PostToModuleWindow(TitlesOf(mode_).eraserBar, UM_SET_ERASER_SIZE, 0, code);
    Hide();
}

void ClearWnd::PlaceKnob(int x) {
    clear_->SetAttribute("pos", std::to_string(x) + "," + std::to_string(ClearKnob::kTop) + ",0,0");
}

bool ClearWnd::OnLButtonDown(QPoint pt) {
    const win::Rect r = GetRect();
    // Bounds are half open: in a window 200 wide, x = 199 is inside and x = 200 hides the pop-up.
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= r.width || pt.y() >= r.height) Hide();
    const ui::Control* under = FindControlAt(pt);
    knob_.OnPress(pt.x(), under == clear_);
    const std::string name = under != nullptr ? under->GetName() : "";
    return !(name == kKnob.name || name == kSmall.name || name == kMid.name || name == kBig.name);
}

bool ClearWnd::OnMouseMove(QPoint pt) {
    if (const auto x = knob_.OnMove(pt.x())) PlaceKnob(*x);
    return false;
}

bool ClearWnd::OnLButtonUp(QPoint) {
    if (!knob_.dragging()) return false;
    const ClearKnob::Release r = knob_.OnRelease();
    if (r.clear) {
        PostToModuleWindow(TitlesOf(mode_).eraserBar, UM_WND_COMMAND, 0, ClearCommandOf(mode_));
        // The knob is put back before hiding, so the next showing does not start with it at the
        // dragged position.
        if (r.knobX) PlaceKnob(*r.knobX);
        Hide();
    } else if (r.knobX) {
        PlaceKnob(*r.knobX);
    }
    return false;
}

}  // namespace deskpanel
