/*
 * Lets the user edit the platform's address and port, which are kept as two registry strings, and
 * then restarts the login. InitWindow loads the stored values into the fields. model_ is tied to
 * this window, whose small methods read the fields, move the focus, show notices, write the
 * registry and tell the host to log in again.
 */
#include "shell/server_setting_wnd.h"

#include <glog/logging.h>

#include "common/dialogs/prompt_window.h"
#include "common/dialogs/waiting_window.h"
#include "platform/ui/bindings.h"
#include "platform/win/messaging.h"
#include "shell/registry_config.h"
#include "skin/ServerSetWnd.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;
namespace skin = crest::skin::ServerSetWnd;

namespace {
constexpr const char* kAddressValue = "WebServiceIP";
constexpr const char* kPortValue = "WebServicePort";
}  // namespace

// model_ receives a reference to a window still under construction, so its constructor may keep it
// but must not call back through it.
CServerSetWnd::CServerSetWnd(win::Hwnd host) : host_(host), model_(*this) {}

const ui::BindingTable& CServerSetWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CServerSetWnd>("IPPortPromptWnd", {"ServerSetWnd.xml"})
            .Bind(&CServerSetWnd::address_, skin::IP_Edit)
            .Bind(&CServerSetWnd::port_, skin::Port_Edit)
            .OnClick(skin::CloseBtn, &CServerSetWnd::OnClose)
            .OnClick(skin::OkBtn, &CServerSetWnd::SaveServerAddress)
            .OnText(skin::IP_Edit, &CServerSetWnd::OnAddressEdited)
            .OnText(skin::Port_Edit, &CServerSetWnd::OnPortEdited)
            .OnMessage(kWmServerSetEnterMsg, &CServerSetWnd::OnEnter)
            .OnMessage(kWmServerSetTabMsg, &CServerSetWnd::OnTab);
    return table;
}
CREST_UI_REGISTER_WINDOW(CServerSetWnd);

void CServerSetWnd::InitWindow() {
    model_.Start();
    const auto hklm = crest::registry::Root::kLocalMachine;
    address_->SetText(ReadRegString(hklm, 0, kWebServiceKey, kAddressValue));
    port_->SetText(ReadRegString(hklm, 0, kWebServiceKey, kPortValue));
}

std::string CServerSetWnd::AddressText() const { return address_->GetText(); }

std::string CServerSetWnd::PortText() const { return port_->GetText(); }

void CServerSetWnd::FocusAddress() { address_->SetFocus(); }

void CServerSetWnd::FocusPort() { port_->SetFocus(); }

void CServerSetWnd::ShowNotice(const std::string& text) {
    crest::dialogs::ShowPromptWindow(GetHWND(), text, 1, "知道了", "知道了", 3);
}

// Uses the same key and value names as InitWindow, so what is stored here fills the fields next
// time; change both together.
void CServerSetWnd::StoreAddress(const std::string& address, const std::string& port) {
    WriteRegString(kWebServiceKey, kAddressValue, address);
    WriteRegString(kWebServiceKey, kPortValue, port);
}

void CServerSetWnd::RestartLogin() {
    crest::dialogs::WaitingTicket box = crest::dialogs::ShowWaitingWindow(0, kConnectingText);
    // Moving the ticket into the payload passes ownership to the message, so the waiting box can
    // outlive this window. After this statement `box` must not be used again.
    auto posted = win::PostMessage(host_, kWmRestartLoginMsg, 0, 0,
                                   win::MakePayload<crest::dialogs::WaitingTicket>(std::move(box)));
    // A failed post hands the ticket back, and the box closes with it.
    if (!posted) LOG(ERROR) << "ServerSetWnd: the host window is gone, no login restart";
    // Runs whether or not the post succeeded, so the settings window goes away in both cases.
    ShowWindow(false);
    Close(1);
}

}  // namespace lectern
