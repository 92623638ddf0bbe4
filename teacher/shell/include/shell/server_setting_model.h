#pragma once
// What the server-setting window does with the address and port the teacher
// types, apart from how it is drawn: focus moves for Enter and Tab, the
// checks before saving, and the save itself.

#include <string>

#include "platform/win/types.h"

namespace lectern {

// The window's numbers and size. The keyboard filter finds the window by
// its title to post Enter (2055) and Tab (2056); saving posts the login
// restart (2025) to the host window.
inline constexpr crest::win::MessageId kWmRestartLoginMsg = 2025;
inline constexpr crest::win::MessageId kWmServerSetEnterMsg = 2055;
inline constexpr crest::win::MessageId kWmServerSetTabMsg = 2056;
inline constexpr const char* kServerSetTitle = "ServerSetWnd";
inline constexpr int kServerSetWidth = 452;
inline constexpr int kServerSetHeight = 286;

// The window's side: its two edits, prompts, the store and the restart.
class ServerSettingView {
  public:
    virtual ~ServerSettingView() = default;
    virtual std::string AddressText() const = 0;
    virtual std::string PortText() const = 0;
    virtual void FocusAddress() = 0;
    virtual void FocusPort() = 0;
    // A one-button notice owned by the window.
    virtual void ShowNotice(const std::string& text) = 0;
    // Writes "WebServiceIP" and "WebServicePort".
    virtual void StoreAddress(const std::string& address, const std::string& port) = 0;
    // Opens the waiting box, asks the host to log in again, and ends the window.
    virtual void RestartLogin() = 0;
};

class ServerSettingModel {
  public:
    enum FocusIndex { kAddressFocus = 1, kPortFocus = 2 };

    explicit ServerSettingModel(ServerSettingView& view) : view_(view) {}

    // The window was made: the address edit takes the focus.
    void Start();
    // Enter from the keyboard filter; answers 1.
    int OnEnter();
    // Tab from the keyboard filter; answers 0.
    int OnTab();
    // Typing in an edit makes it the start of the next Tab.
    void OnTextChanged(FocusIndex edit) { focus_ = edit; }
    // The OK button, and Enter with both edits filled: checks and stores.
    void SaveServerAddress();

    int focus_index() const { return focus_; }
    // True once the values were stored and the restart was asked for; the
    // window is ending then, and a second Enter or OK does nothing.
    bool saved() const { return saved_; }

  private:
    ServerSettingView& view_;
    int focus_ = kAddressFocus;
    bool saved_ = false;
};

inline constexpr const char* kAskAddressText = "请输入基础平台IP（或域名）！";
inline constexpr const char* kAskPortText = "请输入基础平台端口号！";
inline constexpr const char* kConnectingText = "正在连接服务器，请稍候...";

}  // namespace lectern
