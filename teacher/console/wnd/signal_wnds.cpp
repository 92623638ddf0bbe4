#include "comm/message_ids.h"
#include "console/main_wnd_logic.h"
#include "console/settings_wnds.h"
#include "console/tool_windows.h"
#include "platform/win/messaging.h"

namespace lectern {

namespace ui = crest::ui;

const ui::BindingTable& CSignalSourceWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CSignalSourceWnd>(kSignalSourceWndTitle)
            .OnClick("DoridedDeviceOpt", &CSignalSourceWnd::OnDisplayDevice)
            .OnClick("LaptopOpt", &CSignalSourceWnd::OnLaptop)
            .OnClick("CloseBtn", &CSignalSourceWnd::OnClose)
            .OnClick("CancelBtn", &CSignalSourceWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CSignalSourceWnd);

CSignalSourceWnd::CSignalSourceWnd(ConsoleOwner& console) : console_(console) {
    const ConsoleState& state = console.Console();
    mode_ = state.lesson.m_nSignalMode;
    web_base_ = state.platform.m_strWebBase;
    prompt_ = state.login.m_strSignalPrompt;
    setup_ = state.login.m_teacherSetup;
}

void CSignalSourceWnd::MarkCurrent(bool laptop) {
    if (auto* opt = Find<ui::Option>(laptop ? "LaptopOpt" : "DoridedDeviceOpt"))
        opt->Selected(true, false);
    if (ui::Control* c = FindControl("CurLab1")) c->SetVisible(!laptop);
    if (ui::Control* c = FindControl("CurLab2")) c->SetVisible(laptop);
}

void CSignalSourceWnd::InitControls() { MarkCurrent(mode_ == 2); }

void CSignalSourceWnd::OnDisplayDevice() {
    crest::win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_SIGNAL_DORIDED_MSG);
    MarkCurrent(false);
}

void CSignalSourceWnd::OnLaptop() {
    if (prompt_ == "1" || prompt_.empty()) {
        ui::Control* cover = FindControl("BkControl");
        if (cover != nullptr) cover->SetVisible(true);
        ui::Owned<CSignalPromptWnd> prompt;
        const crest::win::Rect rect = GetRect();
        ui::WindowOptions options;
        options.rect = {rect.x + 20, rect.y + 24, 538, 278};
        options.topmost = true;
        int result = 2;
        if (prompt.Create(GetHWND(), kSignalPromptWndTitle, options) != 0)
            result = prompt.ShowModal();
        if (cover != nullptr) cover->SetVisible(false);
        if (result == 1) {
            ApplyNoSignalPrompt(console_, web_base_, setup_);
            const LoginFields login = console_.Console().CopyLogin();
            prompt_ = login.m_strSignalPrompt;
            setup_ = login.m_teacherSetup;
        }
    }
    crest::win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_SIGNAL_LAPTOP_MSG);
    MarkCurrent(true);
}

const ui::BindingTable& CSignalPromptWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CSignalPromptWnd>(kSignalPromptWndTitle)
            .OnClick("closeBtn", &CSignalPromptWnd::OnClose)
            .OnClick("comfirmBtn", &CSignalPromptWnd::OnConfirm);
    return table;
}
CREST_UI_REGISTER_WINDOW(CSignalPromptWnd);

void CSignalPromptWnd::OnConfirm() {
    auto* option = Find<ui::Option>("NoPromptOpt");
    Close(option != nullptr && option->IsSelected() ? 1 : 2);
}

}  // namespace lectern
