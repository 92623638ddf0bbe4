/*
 * Lets the teacher switch the signal source between a display device and a laptop. Each choice is
 * posted as a message to the console window and then marked in this window. Choosing the laptop
 * may first show a modal prompt, whose result tells whether the user wants no further prompts.
 */
#include "comm/message_ids.h"
#include "console/main_wnd_logic.h"
#include "console/settings_wnds.h"
#include "console/tool_windows.h"
#include "platform/win/messaging.h"
#include "skin/SignalPromptWnd.h"
#include "skin/SignalSourceWnd.h"

namespace lectern {

namespace source_skin = crest::skin::SignalSourceWnd;
namespace prompt_skin = crest::skin::SignalPromptWnd;
namespace ui = crest::ui;

const ui::BindingTable& CSignalSourceWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CSignalSourceWnd>(kSignalSourceWndTitle)
            .Bind(&CSignalSourceWnd::deviceOpt_, source_skin::DoridedDeviceOpt)
            .Bind(&CSignalSourceWnd::laptopOpt_, source_skin::LaptopOpt)
            .Bind(&CSignalSourceWnd::deviceMark_, source_skin::CurLab1)
            .Bind(&CSignalSourceWnd::laptopMark_, source_skin::CurLab2)
            .Bind(&CSignalSourceWnd::cover_, source_skin::BkControl)
            .OnClick(source_skin::DoridedDeviceOpt, &CSignalSourceWnd::OnDisplayDevice)
            .OnClick(source_skin::LaptopOpt, &CSignalSourceWnd::OnLaptop)
            .OnClick(source_skin::CloseBtn, &CSignalSourceWnd::OnClose)
            .OnClick(source_skin::CancelBtn, &CSignalSourceWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CSignalSourceWnd);

// Copies the needed values at construction, so later changes in the console are not seen here;
// only OnLaptop refreshes the prompt and the setup.
CSignalSourceWnd::CSignalSourceWnd(ConsoleOwner& console) : console_(console) {
    const ConsoleState& state = console.Console();
    mode_ = state.lesson.m_nSignalMode;
    web_base_ = state.platform.m_strWebBase;
    prompt_ = state.login.m_strSignalPrompt;
    setup_ = state.login.m_teacherSetup;
}

// Sets both marks on every call, so exactly one of them is shown.
void CSignalSourceWnd::MarkCurrent(bool laptop) {
    (laptop ? laptopOpt_ : deviceOpt_)->Selected(true, false);
    deviceMark_->SetVisible(!laptop);
    laptopMark_->SetVisible(laptop);
}

// Mode 2 is the laptop; any other value marks the display device.
void CSignalSourceWnd::InitControls() { MarkCurrent(mode_ == 2); }

void CSignalSourceWnd::OnDisplayDevice() {
    crest::win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_SIGNAL_DORIDED_MSG);
    MarkCurrent(false);
}

void CSignalSourceWnd::OnLaptop() {
    // An empty setting counts like "1" and shows the prompt; any other value goes straight to the
    // switch.
    if (prompt_ == "1" || prompt_.empty()) {
        cover_->SetVisible(true);
        ui::Owned<CSignalPromptWnd> prompt;
        const crest::win::Rect rect = GetRect();
        ui::WindowOptions options;
        // Placed relative to this window: at 100, 50 the prompt opens at 120, 74.
        options.rect = {rect.x + 20, rect.y + 24, 538, 278};
        options.topmost = true;
        // Starts as 2, the value for keeping the prompt, so a prompt that cannot be created
        // changes no setting.
        int result = 2;
        if (prompt.Create(GetHWND(), kSignalPromptWndTitle, options) != 0)
            result = prompt.ShowModal();
        cover_->SetVisible(false);
        if (result == 1) {
            ApplyNoSignalPrompt(console_, web_base_, setup_);
            // Reads the values back after the change, so the next click in this same window
            // already follows them.
            const LoginFields login = console_.Console().CopyLogin();
            prompt_ = login.m_strSignalPrompt;
            setup_ = login.m_teacherSetup;
        }
    }
    // Posted whatever the prompt returned: closing it does not cancel the switch. Posting does not
    // wait for the console, so the mark changes at once.
    crest::win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_SIGNAL_LAPTOP_MSG);
    MarkCurrent(true);
}

const ui::BindingTable& CSignalPromptWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CSignalPromptWnd>(kSignalPromptWndTitle)
            .Bind(&CSignalPromptWnd::noPromptOpt_, prompt_skin::NoPromptOpt)
            .OnClick(prompt_skin::closeBtn, &CSignalPromptWnd::OnClose)
            .OnClick(prompt_skin::comfirmBtn, &CSignalPromptWnd::OnConfirm);
    return table;
}
CREST_UI_REGISTER_WINDOW(CSignalPromptWnd);

// These codes are what OnLaptop gets from ShowModal: 1 turns later prompts off, 2 leaves them on.
void CSignalPromptWnd::OnConfirm() { Close(noPromptOpt_->IsSelected() ? 1 : 2); }

}  // namespace lectern
