#include "deskpanel/board/eraser_wnd.h"

#include "common/titles/window_titles.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_tools.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/eraser.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

const ui::BindingTable& EraserWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<EraserWnd>(crest::titles::kEraser, {"eraser.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&EraserWnd::pic_, skin::eraser::pic);
    return table;
}
CREST_UI_REGISTER_WINDOW(EraserWnd);

EraserWnd::EraserWnd(win::Hwnd board, int size) : board_(board), size_(size) {}

void EraserWnd::InitWindow() { pic_->SetAttribute("bkimage", EraserPicture(size_)); }

bool EraserWnd::OnMouseMove(QPoint pt) {
    const win::Rect r = GetRect();
    const int x = r.x + pt.x();
    const int y = r.y + pt.y();
    win::MoveWindow(GetHWND(), {x - size_ / 2, y - size_ / 2, size_, size_});
    if (board_ != 0)
        win::PostMessage(board_, win::kWmLButtonDown, win::kMkLButton, win::PointLparam(x, y));
    return false;
}

bool EraserWnd::OnLButtonUp(QPoint) {
    Close();
    return true;
}

}  // namespace deskpanel
