#include "shell/shadow_wnd.h"

#include <glog/logging.h>

#include <thread>

#include "common/titles/window_titles.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;

const ui::BindingTable& CClassShadowWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CClassShadowWnd>(crest::titles::kClassShadow, "lectern");
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassShadowWnd);

win::Hwnd ShowShadowWindow(win::Hwnd owner, const std::string& title) {
    ui::CreateSpec spec;
    spec.owner = owner;
    spec.title = title;
    // The size comes from globals, which must hold the screen's size before this call.
    spec.options.rect = {0, 0, g_nScreenWidth, g_nScreenHeight};
    spec.options.topmost = true;
    spec.options.tool = true;
    spec.options.visible = true;
    spec.options.layered = true;
    const win::Hwnd hwnd = ui::Open<CClassShadowWnd>(spec);
    if (hwnd == 0) LOG(ERROR) << "遮罩窗口创建失败：" << title;
    return hwnd;
}

win::Hwnd WaitForShadowWindow(const std::string& title, int steps, std::chrono::milliseconds step) {
    // Blocks the calling thread: 10 steps of 50 ms wait about 500 ms at most.
    for (int i = 0; i < steps; ++i) {
        if (const win::Hwnd hwnd = win::FindProcessWindowByTitle(title)) return hwnd;
        std::this_thread::sleep_for(step);
    }
    // Catches a window that appeared during the last sleep; with zero steps this is the sole
    // lookup.
    if (const win::Hwnd hwnd = win::FindProcessWindowByTitle(title)) return hwnd;
    LOG(WARNING) << "遮罩窗口未出现，不再等待：" << title;
    return 0;
}

}  // namespace lectern
