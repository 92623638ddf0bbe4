#pragma once
// What the login window does: its opening, the pointer feedback, the
// selector of other ways, the focus and key rules, the input checks and the
// four ways of logging in. It works on the window's model of controls and
// the thread's login (LoginWindowHost), and tells the window what to do
// through LoginFlowView; the window only draws the model and feeds it input.

#include <cstdint>
#include <string>

#include "gatepass/login_form_model.h"
#include "gatepass/login_messages.h"
#include "gatepass/login_window_launcher.h"

namespace gatepass {

// What the flow asks of the window.
class LoginFlowView {
  public:
    virtual ~LoginFlowView() = default;
    // A message box with one OK button.
    virtual void ShowMessage(const LoginMessage& message) = 0;
    // The one-shot of the account login step: LoginTimerTick once, after the
    // window has drawn its disabled controls.
    virtual void StartLoginTimer() = 0;
    virtual void StopLoginTimer() = 0;
    // The window moves with the pointer while the left button stays down.
    virtual void StartDrag() = 0;
    // The window closes (the flow has already unloaded).
    virtual void CloseWindow() = 0;
};

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyTab = 9;

class LoginFlow {
  public:
    LoginFlow(LoginWindowHost& host, LoginFlowView& view, TextMeasure measure);

    // The window's Load: places, title and the layout for LoginType.
    void Open();

    // Input, by control name ("" is the window's background).
    void Click(const std::string& control);
    void MouseDown(const std::string& control);
    void MouseUp(const std::string& control);
    // The pointer moves over a control; `left_only`: exactly the left button is held.
    void PointerMove(const std::string& control, bool left_only);
    // A key while the focused control (or the window) has the focus.
    void KeyPress(int key);
    // The text boxes' texts as the user changed them.
    void AccountChanged(const std::string& text);
    void PasswordChanged(const std::string& text);
    // The focus went to a text box ("" when to none).
    void FocusChanged(const std::string& control);
    void LoginTimerTick();
    // The window goes: the timer stops.
    void Unload();

    LoginFormModel& model() { return model_; }
    const LoginFormModel& model() const { return model_; }
    // The text box that has the focus, or "".
    const std::string& focused() const { return focused_; }
    bool busy() const { return busy_; }
    bool login_pending() const { return login_pending_; }
    const std::string& RememberedDigest() const { return remembered_digest_; }
    int remember_state() const { return model_.at(ctl::kRememberPwd).text == "1" ? 1 : 0; }
    bool closed() const { return closed_; }

  private:
    LoginBase& state() { return host_.state(); }
    std::int16_t login_type() { return state().LoginType(); }

    void ShowAccountLayout();
    void ShowOtherTypeLayout();
    void ApplyRememberedLogin();
    void ChooseSlot(int k);
    void ToggleList();
    void ToggleRemember();
    void UserTipClick();
    void PwdTipClick();
    void Focus(const std::string& control);
    void SetAccountText(const std::string& text);
    void SetPasswordText(const std::string& text);

    void StartLogin();
    void StartAccountLogin();
    void LoginWithPassPhrase();
    void AccountLoginStep();
    bool CheckAccountFormat();
    bool CheckPasswordFormat() const;
    void ResetLoginControls();
    void Message(const LoginMessage& message) { view_.ShowMessage(message); }
    void CloseSucceeded();

    LoginWindowHost& host_;
    LoginFlowView& view_;
    LoginFormModel model_;
    std::string remembered_digest_;
    std::string focused_;
    bool busy_ = false;
    bool login_pending_ = false;
    bool closed_ = false;
};

}  // namespace gatepass
