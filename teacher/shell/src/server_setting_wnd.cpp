/*
 * The window of the server address dialog. It passes clicks, text changes and the Enter and Tab
 * messages to model_, and in turn serves as the model's view: reading the fields, moving the
 * focus, showing notices and storing the address. The values come from and go back to the registry
 * under kWebServiceKey. After a save, the host window is told by a posted message to log in again.
 */
#include "shell/server_setting_wnd.h"

#include <glog/logging.h>

#include "common/dialogs/prompt_window.h"
#include "common/dialogs/waiting_window.h"
#include "platform/ui/control.h"
#include "platform/ui/notify.h"
#include "platform/win/messaging.h"
#include "shell/registry_config.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;

namespace {
constexpr const char* kAddressEdit = "IP_Edit";
constexpr const char* kPortEdit = "Port_Edit";
constexpr const char* kAddressValue = "WebServiceIP";
constexpr const char* kPortValue = "WebServicePort";
}  // namespace

// host_ is the window that receives the restart message; the model gets this object as its view.
CServerSetWnd::CServerSetWnd(win::Hwnd host) : host_(host), model_(*this) {}

void CServerSetWnd::InitWindow() {
    model_.Start();
    const auto hklm = crest::registry::Root::kLocalMachine;
    // The stored address is offered for editing. On a first start it is empty, since ReadRegString
    // answers an empty string for a missing value.
    if (ui::Control* edit = FindControl(kAddressEdit))
        edit->SetText(ReadRegString(hklm, 0, kWebServiceKey, kAddressValue));
    if (ui::Control* edit = FindControl(kPortEdit))
        edit->SetText(ReadRegString(hklm, 0, kWebServiceKey, kPortValue));
}

void CServerSetWnd::Notify(ui::NotifyMsg& msg) {
    if (msg.type == ui::kNotifyClick) {
        // Closing this way skips the model, so nothing typed is stored and no login is restarted.
        if (msg.senderName == "CloseBtn")
            Close(1);
        else if (msg.senderName == "OkBtn")
            model_.SaveServerAddress();
    } else if (msg.type == ui::kNotifyTextChanged) {
        if (msg.senderName == kAddressEdit)
            model_.OnTextChanged(ServerSettingModel::kAddressFocus);
        else if (msg.senderName == kPortEdit)
            model_.OnTextChanged(ServerSettingModel::kPortFocus);
    }
}

win::Lresult CServerSetWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    if (m.id == kWmServerSetEnterMsg) {
        // Marks the message as consumed; the model's return value becomes the message result, 1
        // for Enter and 0 for Tab.
        handled = true;
        return model_.OnEnter();
    }
    if (m.id == kWmServerSetTabMsg) {
        handled = true;
        return model_.OnTab();
    }
    return SkinnedWindow::HandleCustomMessage(m, handled);
}

std::string CServerSetWnd::AddressText() const {
    const ui::Control* edit = FindControl(kAddressEdit);
    // A skin without this control reads as an empty field, so the model asks for the address
    // instead of saving.
    return edit ? edit->GetText() : std::string();
}

std::string CServerSetWnd::PortText() const {
    const ui::Control* edit = FindControl(kPortEdit);
    return edit ? edit->GetText() : std::string();
}

void CServerSetWnd::FocusAddress() {
    if (ui::Control* edit = FindControl(kAddressEdit)) edit->SetFocus();
}

void CServerSetWnd::FocusPort() {
    if (ui::Control* edit = FindControl(kPortEdit)) edit->SetFocus();
}

void CServerSetWnd::ShowNotice(const std::string& text) {
    crest::dialogs::ShowPromptWindow(GetHWND(), text, 1, "知道了", "知道了", 3);
}

void CServerSetWnd::StoreAddress(const std::string& address, const std::string& port) {
    WriteRegString(kWebServiceKey, kAddressValue, address);
    WriteRegString(kWebServiceKey, kPortValue, port);
}

void CServerSetWnd::RestartLogin() {
    // The waiting box is opened here but its ticket moves into the message, so the box can outlive
    // this window and stay up while the host logs in.
    crest::dialogs::WaitingTicket box = crest::dialogs::ShowWaitingWindow(0, kConnectingText);
    // Posting returns at once, which lets this window finish closing before or while the host
    // deals with the restart.
    auto posted = win::PostMessage(host_, kWmRestartLoginMsg, 0, 0,
                                   win::MakePayload<crest::dialogs::WaitingTicket>(std::move(box)));
    // A failed post hands the ticket back, and the box closes with it.
    if (!posted) LOG(ERROR) << "ServerSetWnd: the host window is gone, no login restart";
    ShowWindow(false);
    // The same code as the close button, so the host learns of a save from the message and not
    // from the close code.
    Close(1);
}

}  // namespace lectern
