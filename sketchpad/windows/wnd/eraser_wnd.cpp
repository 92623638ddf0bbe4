#include "quillpad/windows/eraser_wnd.h"

#include "platform/win/window.h"
#include "quillpad/sketch_messages.h"
#include "quillpad/stroke.h"

namespace quillpad {

const ui::BindingTable& EraserWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<EraserWnd>(kEraserCursorTitle, {"eraser.xml"}).Folder(kSkinFolder);
    return table;
}
CREST_UI_REGISTER_WINDOW(EraserWnd);

bool EraserWnd::OnMouseMove(QPoint pt) {
    // The pointer becomes the picture's centre.
    const win::Rect r = GetRect();
    const int side = 2 * kEraserReach;
    win::MoveWindow(GetHWND(),
                    {r.x + pt.x() - kEraserReach, r.y + pt.y() - kEraserReach, side, side});
    Repaint();
    return true;
}

}  // namespace quillpad
