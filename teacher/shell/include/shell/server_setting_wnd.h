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

#include "platform/ui/skinned_window.h"
#include "platform/win/types.h"
#include "shell/server_setting_model.h"

namespace lectern {

// Message numbers of the private catalogue that this window uses.
inline constexpr crest::win::MessageId kWmRestartLoginMsg = 2025;
inline constexpr crest::win::MessageId kWmServerSetEnterMsg = 2055;
inline constexpr crest::win::MessageId kWmServerSetTabMsg = 2056;
inline constexpr const char* kServerSetTitle = "ServerSetWnd";
inline constexpr int kServerSetWidth = 452;
inline constexpr int kServerSetHeight = 286;

class CServerSetWnd : public crest::ui::SkinnedWindow, private ServerSettingView {
  public:
    // `host`: the window that runs the login again (the hidden host dialog).
    explicit CServerSetWnd(crest::win::Hwnd host);

    std::string GetWindowClassName() const override { return "IPPortPromptWnd"; }
    std::string GetSkinFile() override { return "ServerSetWnd.xml"; }
    void InitWindow() override;
    void Notify(crest::ui::NotifyMsg& msg) override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;

    void SaveServerAddress() { model_.SaveServerAddress(); }
    const ServerSettingModel& model() const { return model_; }

  private:
    // ServerSettingView
    std::string AddressText() const override;
    std::string PortText() const override;
    void FocusAddress() override;
    void FocusPort() override;
    void ShowNotice(const std::string& text) override;
    void StoreAddress(const std::string& address, const std::string& port) override;
    void RestartLogin() override;

    crest::win::Hwnd host_;
    ServerSettingModel model_;
};

}  // namespace lectern
