#include "dorided/combo_box_wnd.h"

#include "dorided/booth_messages.h"
#include "platform/win/messaging.h"
#include "skin/ListWnd.h"

#include <utility>

namespace crest::booth {

namespace skin = crest::skin::ListWnd;

const ui::BindingTable& ComboxWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ComboxWnd>("ListWnd", {"ListWnd.xml"})
            .Bind(&ComboxWnd::list_, skin::ListWnd)
            .On(ui::kNotifyWindowInit, "", &ComboxWnd::OnShown)
            .OnItemSelect(skin::ListWnd, &ComboxWnd::OnItemSelect)
            .OnItemClickWithin(skin::ListWnd, &ComboxWnd::CloseSoon);
    return table;
}
CREST_UI_REGISTER_WINDOW(ComboxWnd);

ComboxWnd::ComboxWnd(std::vector<std::string> entries, ComboKind kind)
    : entries_(std::move(entries)), kind_(kind) {}

void ComboxWnd::InitWindow() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto row = std::make_unique<ui::ListLabelElement>();
        row->SetTag(i);
        row->SetAttribute("height", std::to_string(kRowHeight));
        row->SetText(entries_[i]);
        list_->Add(std::move(row));
    }
}

// Shown, it takes the focus, so that a click elsewhere takes it away.
void ComboxWnd::OnShown() { Activate(); }

bool ComboxWnd::OnMouseMove(QPoint) {
    Activate();
    return false;
}

void ComboxWnd::OnItemSelect() {
    const int selected = list_->GetCurSel();
    if (ui::ListContainerElement* row = list_->GetRow(selected)) {
        const auto position = static_cast<int>(row->GetTag());
        PostToBooth(kClientTitle,
                    kind_ == ComboKind::kRatio ? WM_BOOTH_RATIO_CHOSEN : WM_BOOTH_DEVICE_CHOSEN, 0,
                    0, std::make_unique<ChosenEntry>(entries_.at(position), position));
    }
    CloseSoon();
}

void ComboxWnd::OnKillFocus() {
    TellSettingsClosed();
    CloseSoon();
}

// A list that goes with the focus still on it (after a choice) loses the
// focus as it goes.
void ComboxWnd::OnDestroy() { TellSettingsClosed(); }

void ComboxWnd::TellSettingsClosed() {
    if (std::exchange(toldClosed_, true)) return;
    const QPoint at = ui::CursorScreenPos();
    ScreenPoint point(at.x(), at.y());
    SendToBooth(
        kSettingsTitle,
        kind_ == ComboKind::kRatio ? WM_BOOTH_RATIO_LIST_CLOSED : WM_BOOTH_DEVICE_LIST_CLOSED, 0, 0,
        &point);
}

void ComboxWnd::CloseSoon() { win::PostMessage(GetHWND(), win::kWmClose); }

}  // namespace crest::booth
