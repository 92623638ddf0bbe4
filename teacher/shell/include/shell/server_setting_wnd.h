#pragma once
// The server-address window: the teacher enters the platform's address and
// port when none is set or the platform cannot be reached. Start-up creates
// it titled "ServerSetWnd" (kServerSetTitle), by which the keyboard filter
// finds it to post Enter (2055) and Tab (2056).
//
// Saving stores the two values under the WebService key, opens the waiting
// box "正在连接服务器，请稍候...", posts WM_RESTART_LOGIN_MSG (2025) to the host
// window and ends the window with 1. The post carries the waiting box's
// ticket (crest::dialogs::WaitingTicket) as its payload: the host keeps it
// (Message::TakePayload) while the login runs and lets it go to close the box;
// a host that does not take it closes the box when its handler returns.

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/types.h"
#include "shell/server_setting_model.h"

namespace lectern {

class CServerSetWnd : public crest::ui::SkinnedWindow, private ServerSettingView {
  public:
    // `host`: the window that runs the login again (the hidden host dialog).
    explicit CServerSetWnd(crest::win::Hwnd host);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;

    void SaveServerAddress() { model_.SaveServerAddress(); }
    const ServerSettingModel& model() const { return model_; }

  private:
    void OnClose() { Close(1); }
    void OnAddressEdited() { model_.OnTextChanged(ServerSettingModel::kAddressFocus); }
    void OnPortEdited() { model_.OnTextChanged(ServerSettingModel::kPortFocus); }
    crest::win::Lresult OnEnter() { return model_.OnEnter(); }
    crest::win::Lresult OnTab() { return model_.OnTab(); }

    // ServerSettingView
    std::string AddressText() const override;
    std::string PortText() const override;
    void FocusAddress() override;
    void FocusPort() override;
    void ShowNotice(const std::string& text) override;
    void StoreAddress(const std::string& address, const std::string& port) override;
    void RestartLogin() override;

    crest::win::Hwnd host_;
    crest::ui::Edit* address_ = nullptr;
    crest::ui::Edit* port_ = nullptr;
    ServerSettingModel model_;
};

}  // namespace lectern
