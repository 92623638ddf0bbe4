#include "quillpad/windows/normal_pen_set_wnd.h"

#include "platform/win/messaging.h"
#include "quillpad/own_windows.h"
#include "quillpad/sketch_messages.h"

namespace quillpad {

const ui::BindingTable& NormalPenSetWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<NormalPenSetWnd>(kPenSettingTitle, {"penset.xml"})
            .Folder(kSkinFolder)
            .OnClick("", &NormalPenSetWnd::OnClick);
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalPenSetWnd);

void NormalPenSetWnd::OnClick(ui::NotifyMsg& msg) {
    const PenPayload pen = setting_.OnClick(msg.senderName);
    // Made only for a drawing window to take it; freed by it, or by the
    // failed post's result.
    if (const win::Hwnd drawing = FindOwnWindow(kDrawingWindowTitle))
        win::PostMessage(drawing, WM_SKETCH_SET_PEN_MSG, 0, 0, win::MakePayload<PenPayload>(pen));
}

}  // namespace quillpad
