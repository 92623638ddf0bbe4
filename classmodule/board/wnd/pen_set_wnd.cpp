#include "deskpanel/board/pen_set_wnd.h"

#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "platform/ui/controls.h"
#include "platform/win/messaging.h"
#include "skin/deskpanel/penset.h"
#include "skin/deskpanel/penset1.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::deskpanel;

const ui::BindingTable& PenSetWnd::Table() {
    static const ui::BindingTable table = [] {
        ui::Bindings<PenSetWnd> rows("PenSetWnd", {"penset.xml", "penset1.xml"});
        rows.Folder(kSkinSubfolder).On("windowinit", "", &PenSetWnd::OnWindowInit);
        // The Desktop pen's skin has some of the Normal pen's options.
        for (const ui::ControlName<ui::Option> option :
             {skin::penset::option_1, skin::penset::option_2, skin::penset::option_3,
              ui::InEvery(skin::penset::option_4, skin::penset1::option_4),
              ui::InEvery(skin::penset::option_5, skin::penset1::option_5),
              ui::InEvery(skin::penset::option_6, skin::penset1::option_6), skin::penset::option_7,
              skin::penset::option_8, skin::penset::option_9, skin::penset::option_10,
              skin::penset::option_11, skin::penset::option_12, skin::penset::option_13,
              skin::penset::option_14, skin::penset::option_15})
            rows.OnClick(option, [option](PenSetWnd& w) { w.OnOption(option.name); });
        return ui::BindingTable(rows);
    }();
    return table;
}
CREST_UI_REGISTER_WINDOW(PenSetWnd);

PenSetWnd::PenSetWnd(std::string mode)
    : mode_(PenModeOf(mode).value_or(PenMode::kNormal)), pen_(DefaultPen(mode_)) {}

std::string PenSetWnd::GetSkinFile() {
    return mode_ == PenMode::kDesktop ? "penset1.xml" : "penset.xml";
}

void PenSetWnd::OnWindowInit(ui::NotifyMsg&) {
    if (mode_ != PenMode::kEboard) return;
    if (auto* white = Find<ui::Option>(skin::penset::option_15.name)) white->Selected(true, true);
}

void PenSetWnd::OnOption(const char* option) {
    pen_ = ApplyPenOption(option, pen_);
    const win::Hwnd target = FindModuleWindow(TitlesOf(mode_).penStyle);
    // Without its window the block is not made and the pop-up stays.
    if (target == 0) return;
    win::PostMessage(target, UM_SET_PEN_STYLE, 0, 0, win::MakePayload<PenStyleBlock>(pen_));
    ReleaseCapture();
    ShowWindow(false);
}

bool PenSetWnd::OnLButtonDown(QPoint pt) {
    const win::Rect r = GetRect();
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= r.width || pt.y() >= r.height) {
        ShowWindow(false);
        ReleaseCapture();
    }
    const ui::Control* under = FindControlAt(pt);
    return under == nullptr || under->GetName().empty();
}

}  // namespace deskpanel
