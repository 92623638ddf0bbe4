/*
 * Turns a specification from the logic object into rows of buttons inside a pop-up, then reports
 * presses and clicks back to that logic. InitWindow builds the controls, and from then on a button
 * is known by its name alone, which OnClick passes on.
 */
#include "lecture/switch_res_wnd.h"

#include <memory>

#include "platform/ui/cursor.h"
#include "skin/lectern/SwitchResWnd.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::lectern::SwitchResWnd;

std::unique_ptr<ui::Control> MakeControl(const ControlSpec& spec) {
    std::unique_ptr<ui::Control> control;
    // Any class other than HorizontalLayout becomes a button, so a new class in a specification
    // needs a branch here.
    if (spec.cls == "HorizontalLayout")
        control = std::make_unique<ui::HorizontalLayout>();
    else
        control = std::make_unique<ui::Button>();
    control->SetName(spec.name);
    for (const auto& [name, value] : spec.attrs) control->SetAttribute(name, value);
    return control;
}

}  // namespace

CSwitchResWnd::CSwitchResWnd(LectureContext& lecture, LowerRightLogic& strip)
    : logic_(lecture, strip, *this) {}

const ui::BindingTable& CSwitchResWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CSwitchResWnd>("SwitchResWnd", "lectern")
            .Bind(&CSwitchResWnd::outer_, skin::SwitchResLayout)
            .Bind(&CSwitchResWnd::list_, skin::ResLayout)
            .OnClickWithin(skin::ResLayout, &CSwitchResWnd::OnClick);
    return table;
}
CREST_UI_REGISTER_WINDOW(CSwitchResWnd);

void CSwitchResWnd::InitWindow() {
    const SwitchList list = logic_.BuildList();
    if (!list.inset.empty()) outer_->SetAttribute("inset", list.inset);
    for (const SwitchRow& spec : list.rows) {
        std::unique_ptr<ui::Control> row = MakeControl(spec.layout);
        // The buttons go in before the row is moved into the list, as row is empty after the move.
        for (const ControlSpec& button : spec.buttons) row->AsContainer()->Add(MakeControl(button));
        list_->Add(std::move(row));
    }
    list_->SetAttribute("height", std::to_string(list.list_height));
}

bool CSwitchResWnd::OnLButtonDown(QPoint pt) {
    const Rect r = GetRect();
    // pt counts from the window's corner, while the logic gets it offset by the window's origin:
    // (5, 7) in a window at (100, 200) is passed as (105, 207).
    const bool inside = QRect(0, 0, r.width, r.height).contains(pt);
    logic_.OnPress({r.x + pt.x(), r.y + pt.y()}, inside);
    return !inside;
}

// The rows' buttons, named by the logic that built the list.
void CSwitchResWnd::OnClick(ui::NotifyMsg& msg) { logic_.OnItemClick(msg.sender->GetName()); }

void CSwitchResWnd::HideSwitcher() {
    ReleaseCapture();
    ShowWindow(false);
}

void CSwitchResWnd::MoveCursor(Point screen) { ui::SetCursorPos(QPoint(screen.x, screen.y)); }

}  // namespace lectern
