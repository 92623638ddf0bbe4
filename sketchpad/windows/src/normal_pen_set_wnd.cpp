#include "quillpad/windows/normal_pen_set_wnd.h"

#include "platform/win/messaging.h"
#include "quillpad/own_windows.h"
#include "quillpad/sketch_messages.h"
#include "skin/quillpad/penset.h"

namespace quillpad {

namespace {

namespace skin = crest::skin::quillpad::penset;

ui::BindingTable MakeTable() {
    ui::Bindings<NormalPenSetWnd> rows(kPenSettingTitle, {"penset.xml"});
    rows.Folder(kSkinFolder);
    // Three widths, then twelve colours.
    for (const ui::ControlName<ui::Option> option :
         {skin::option_1, skin::option_2, skin::option_3, skin::option_4, skin::option_5,
          skin::option_6, skin::option_7, skin::option_8, skin::option_9, skin::option_10,
          skin::option_11, skin::option_12, skin::option_13, skin::option_14, skin::option_15})
        rows.OnClick(option, [option](NormalPenSetWnd& w) { w.OnOption(option.name); });
    return rows;
}

}  // namespace

const ui::BindingTable& NormalPenSetWnd::Table() {
    static const ui::BindingTable table = MakeTable();
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalPenSetWnd);

void NormalPenSetWnd::OnOption(std::string_view option) {
    const PenPayload pen = setting_.OnClick(option);
    // Made only for a drawing window to take it; freed by it, or by the
    // failed post's result.
    if (const win::Hwnd drawing = FindOwnWindow(kDrawingWindowTitle))
        win::PostMessage(drawing, WM_SKETCH_SET_PEN_MSG, 0, 0, win::MakePayload<PenPayload>(pen));
}

}  // namespace quillpad
