#include "shell/server_setting_model.h"

namespace lectern {

void ServerSettingModel::Start() {
    focus_ = kAddressFocus;
    view_.FocusAddress();
}

int ServerSettingModel::OnEnter() {
    if (saved_) return 1;
    if (view_.AddressText().empty())
        view_.FocusAddress();
    else if (view_.PortText().empty())
        view_.FocusPort();
    else
        SaveServerAddress();
    return 1;
}

int ServerSettingModel::OnTab() {
    if (focus_ == kPortFocus) {
        view_.FocusAddress();
        focus_ = kAddressFocus;
    } else {
        view_.FocusPort();
        focus_ = kPortFocus;
    }
    return 0;
}

void ServerSettingModel::SaveServerAddress() {
    if (saved_) return;
    const std::string address = view_.AddressText();
    if (address.empty()) {
        view_.FocusAddress();
        view_.ShowNotice(kAskAddressText);
        return;
    }
    const std::string port = view_.PortText();
    if (port.empty()) {
        view_.FocusPort();
        view_.ShowNotice(kAskPortText);
        return;
    }
    // Stored as typed: a wrong address is found by the login that follows.
    view_.StoreAddress(address, port);
    saved_ = true;
    view_.RestartLogin();
}

}  // namespace lectern
