#include "kitbag/kitbag_wnd.h"

#include <unistd.h>

#include <chrono>

#include "common/titles/window_titles.h"
#include "kitbag/cursor.h"
#include "kitbag/helpers.h"
#include "kitbag/library_state.h"
#include "kitbag/operation_log.h"
#include "kitbag/palette_logic.h"
#include "kitbag/skin_setup.h"
#include "kitbag/tool_keys.h"
#include "kitbag/tool_registry.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "skin/KitbagWnd.h"

namespace kitbag {

namespace win = crest::win;
namespace skin = crest::skin::KitbagWnd;

const crest::ui::BindingTable& CFullBKWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CFullBKWnd>("CFullBKWnd", {"FullBKWnd.xml"});
    return table;
}
CREST_UI_REGISTER_WINDOW(CFullBKWnd);

std::string CFullBKWnd::GetSkinFolder() { return SkinFolder(); }

CKitbagWnd::CKitbagWnd(std::string text, win::Hwnd anchor, const Rect4& strip)
    : result_text_(std::move(text)), anchor_(anchor), anchor_strip_(strip) {}

const crest::ui::BindingTable& CKitbagWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CKitbagWnd>(crest::titles::kKitbag, {"KitbagWnd.xml"})
            .OnClick(skin::Searchlightbtn, [](CKitbagWnd& w) { w.OpenTool(kMagnifierTool); })
            .OnClick(skin::Screenshotsbtn, [](CKitbagWnd& w) { w.OpenTool(kScreenshotTool); })
            .OnClick(skin::TimerWndbtn, [](CKitbagWnd& w) { w.OpenTool(kTimerTool); })
            .OnClick(skin::Rulerbtn, [](CKitbagWnd& w) { w.OpenTool(kRulerTool); })
            .OnClick(skin::Protractorbtn, [](CKitbagWnd& w) { w.OpenTool(kProtractorTool); })
            .OnClick(skin::Mindaxisbtn, [](CKitbagWnd& w) { w.StartMindaxis(false); })
            .OnClick(skin::YiTiDuoJiebtn, [](CKitbagWnd& w) { w.StartMindaxis(true); })
            .OnClick(skin::closebtn, [](CKitbagWnd& w) { w.Close(1); })
            .OnTimer(kWatchTimer, &CKitbagWnd::OnWatchTick);
    return table;
}
CREST_UI_REGISTER_WINDOW(CKitbagWnd);

std::string CKitbagWnd::GetSkinFolder() { return SkinFolder(); }

bool CKitbagWnd::OnKeyDown(int qt_key) { return HandleToolKey(*this, qt_key); }

void CKitbagWnd::OnKillFocus() {
    if (!close_on_focus_loss_ || GetHWND() == 0) return;
    // A click on the caller's button took the focus: the call that the same
    // click makes must not open the palette again.
    if (IsSecondClickOnAnchor(CursorPosition(), anchor_strip_)) SetReopenGuard(true);
    Close(1);
}

void CKitbagWnd::OpenTool(const std::string& window_name) {
    if (win::FindWindow(window_name, window_name) != 0) return;
    ToolRunner run = FindTool(window_name);
    if (!run) {
        WriteOperationLog("工具 %s 不可用", window_name.c_str());
        return;
    }
    const bool is_timer = window_name == kTimerTool;
    // The timer outlives the palette; the other tools keep it hidden meanwhile.
    if (is_timer)
        Close(1);
    else
        ShowWindow(false);
    ToolRequest request;
    request.text = &result_text_;
    run(request);
    if (!is_timer) Close(1);
}

void CKitbagWnd::StartMindaxis(bool second_mode) {
    close_on_focus_loss_ = false;
    const win::Size screen = win::ScreenSize();
    crest::ui::CreateSpec spec{.owner = anchor_, .title = "FullBKWnd"};
    spec.options.rect = {0, 0, screen.width, screen.height};
    backdrop_ = crest::ui::Open<CFullBKWnd>(spec);
    if (auto* backdrop = crest::ui::FromHandle<CFullBKWnd>(backdrop_)) {
        backdrop->SetTopmost(false);
        backdrop->ShowWindow(true);
        backdrop->Activate();
    }
    RunProgram(MindaxisProgram(), MindaxisArguments(second_mode, backdrop_, GetHWND()));
    win::SetTimer(GetHWND(), kWatchTimer, std::chrono::milliseconds(100));
    ShowWindow(false);
}

void CKitbagWnd::OnWatchTick() {
    if (win::FindWindowByTitle(crest::titles::kMindaxisSecond) != 0 ||
        win::FindWindowByTitle(crest::titles::kMindaxis) != 0)
        return;
    close_on_focus_loss_ = true;
    win::KillTimer(GetHWND(), kWatchTimer);
    if (backdrop_ != 0 && win::IsWindow(backdrop_)) win::PostMessage(backdrop_, win::kWmClose);
    Close(1);
}

void CKitbagWnd::DestroyBackdrop() {
    if (backdrop_ != 0 && win::IsWindow(backdrop_) && win::ProcessOfWindow(backdrop_) == getpid())
        win::DestroyWindow(backdrop_);
    backdrop_ = 0;
}

}  // namespace kitbag
