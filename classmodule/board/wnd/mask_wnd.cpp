#include "deskpanel/board/mask_wnd.h"

#include "common/titles/window_titles.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placement.h"
#include "platform/ui/window_owner.h"
#include "platform/win/timer.h"

namespace deskpanel {

const crest::ui::BindingTable& MaskWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<MaskWnd>("MaskWnd", {"mask.xml"})
            .Folder(kSkinSubfolder)
            .OnTimer(kMaskPressTimer, &MaskWnd::OnPressTimer);
    return table;
}
CREST_UI_REGISTER_WINDOW(MaskWnd);

void MaskWnd::InitWindow() { SetLayeredAlpha(opacity_); }

bool MaskWnd::OnLButtonDown(QPoint) {
    PostToModuleWindow(crest::titles::kPreview, UM_WND_COMMAND, 0, kMaskPressCode);
    crest::win::SetTimer(GetHWND(), kMaskPressTimer, kMaskPressPeriod);
    return false;
}

void MaskWnd::OnPressTimer() { crest::win::KillTimer(GetHWND(), kMaskPressTimer); }

bool MaskWnd::OnLButtonDblClk(QPoint) {
    PostToModuleWindow(crest::titles::kPreview, UM_WND_COMMAND, 0,
                       MaskDoubleClickCode(GetRect(), screenWidth_));
    return false;
}

bool MaskWnd::OnMouse(const crest::ui::MouseInput& e) {
    if (e.Is(crest::ui::MouseAction::kDown, crest::ui::MouseButton::kRight))
        PostToModuleWindow(crest::titles::kPreview, UM_WND_COMMAND, 0, kMaskRightPressCode);
    return false;
}

crest::win::Hwnd OpenMask(const LecternInterface& module, crest::win::Hwnd owner, int opacity,
                          const std::string& title, bool topmost) {
    crest::ui::CreateSpec spec;
    spec.owner = owner;
    spec.title = title;
    spec.options.rect = FullScreen(module.ScreenWidth, module.ScreenHeight);
    spec.options.topmost = topmost;
    spec.options.visible = true;
    return crest::ui::Open<MaskWnd>(spec, opacity, module.ScreenWidth);
}

}  // namespace deskpanel
