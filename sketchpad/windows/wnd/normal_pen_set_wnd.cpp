#include "quillpad/windows/normal_pen_set_wnd.h"

#include <iterator>

#include "platform/win/messaging.h"
#include "quillpad/own_windows.h"
#include "quillpad/sketch_messages.h"
#include "skin/quillpad/penset.h"

namespace quillpad {

namespace skin = crest::skin::quillpad::penset;

namespace {

// The options, number 1 first: three widths, then twelve colours.
constexpr ui::ControlName<ui::Option> kOptions[] = {
    skin::option_1,  skin::option_2,  skin::option_3,  skin::option_4,  skin::option_5,
    skin::option_6,  skin::option_7,  skin::option_8,  skin::option_9,  skin::option_10,
    skin::option_11, skin::option_12, skin::option_13, skin::option_14, skin::option_15};

}  // namespace

const ui::BindingTable& NormalPenSetWnd::Table() {
    static const ui::BindingTable table = [] {
        auto rows = ui::Bindings<NormalPenSetWnd>(kPenSettingTitle, {"penset.xml"});
        rows.Folder(kSkinFolder);
        for (int n = 1; n <= static_cast<int>(std::size(kOptions)); ++n)
            rows.OnClick(kOptions[n - 1], [n](NormalPenSetWnd& w) { w.OnOption(n); });
        return ui::BindingTable(rows);
    }();
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalPenSetWnd);

void NormalPenSetWnd::OnOption(int number) {
    const PenPayload pen = setting_.OnOption(number);
    // Made only for a drawing window to take it; freed by it, or by the
    // failed post's result.
    if (const win::Hwnd drawing = FindOwnWindow(kDrawingWindowTitle))
        win::PostMessage(drawing, WM_SKETCH_SET_PEN_MSG, 0, 0, win::MakePayload<PenPayload>(pen));
}

}  // namespace quillpad
