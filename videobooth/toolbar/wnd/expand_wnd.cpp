/*
 * Shows a button that brings the photo list back: a click posts the request to the client window,
 * then hides this window. The colour key is set once the window is initialised.
 */
#include "dorided/expand_wnd.h"

#include "dorided/booth_messages.h"
#include "dorided/colour_key.h"
#include "skin/ExpandWnd.h"

namespace crest::booth {

namespace skin = crest::skin::ExpandWnd;

const ui::BindingTable& ExpandWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<ExpandWnd>("ExpandWnd", {"ExpandWnd.xml"})
                                              .On(ui::kNotifyWindowInit, "", &ExpandWnd::OnShown)
                                              .OnClick(skin::ExpandBtn, &ExpandWnd::OnExpand);
    return table;
}
CREST_UI_REGISTER_WINDOW(ExpandWnd);

void ExpandWnd::OnShown() { SetColourKey(kBoothColourKey); }

void ExpandWnd::OnExpand() {
    PostToBooth(kClientTitle, WM_BOOTH_SHOW_PHOTO_LIST);
    ShowWindow(false);
}

// Clearing armed_ after the post means one arming yields one drag-end message, however many moves
// follow.
bool ExpandWnd::OnMouseMove(QPoint) {
    if (armed_) {
        PostToBooth(kClientTitle, WM_BOOTH_DRAG_END);
        armed_ = false;
    }
    return false;
}

}  // namespace crest::booth
