#include "lecture/tool_bar_wnds.h"

#include "comm/message_ids.h"

namespace lectern {

const crest::ui::BindingTable& CClassLogoWnd::Table() {
    static const crest::ui::BindingTable table =
        ToolWindowBindings<CClassLogoWnd>("ClassLogoWnd", "lectern");
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassLogoWnd);

const crest::ui::BindingTable& CClassRightMiddleWnd::Table() {
    static const crest::ui::BindingTable table =
        ToolWindowBindings<CClassRightMiddleWnd>("ClassRightMiddleWnd", "lectern")
            .OnMessage(crest::comm::WM_TOOLBAR_REFRESH_MSG, &CClassRightMiddleWnd::OnRefresh);
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassRightMiddleWnd);

}  // namespace lectern
