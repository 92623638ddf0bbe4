#pragma once
// LoginForm, the login window: draws the login flow's model of controls as a
// skinned window ("gatepass/LoginWnd.xml") and feeds the flow the user's
// pointer, keys and typing. Messages appear in the window's own message
// panel (title, text, one OK button), which holds the input until closed.

#include <QFont>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gatepass/login_flow.h"
#include "gatepass/login_window_launcher.h"
#include "platform/ui/bindings.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_shadow.h"

namespace gatepass {

struct LoginWndOptions {
    double dpi = 0;           // the screen's horizontal logical DPI; 0: ask the screen
    std::string skin_folder;  // "": the program's "skin" folder
};

// The bitmap file of a picture name: "gatepass/<lower-case name>.png".
std::string PictureFile(const std::string& picture);

class LoginWnd : public crest::ui::SkinnedWindow, private LoginFlowView {
  public:
    explicit LoginWnd(LoginWindowHost& host, LoginWndOptions options = {});
    ~LoginWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override { return options_.skin_folder; }

    // Creates the window and runs its opening (fonts, places, title, layout,
    // shadow), centred and not yet shown. False, with the reason, on failure.
    bool Open(std::string* error);

    LoginFlow& flow() { return flow_; }
    double dpi() const { return dpi_; }
    // The font a control of the model is drawn with.
    QFont FontFor(const std::string& control) const;
    // Messages shown so far, and the one the panel shows now (if any).
    const std::vector<LoginMessage>& messages() const { return messages_; }
    bool MessageShown() const { return !pending_.empty(); }
    crest::ui::WindowShadow* shadow() const { return shadow_.get(); }

    // SkinnedWindow
    QFont GetFont(int id) const override;
    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnLButtonDblClk(QPoint pt) override { return OnLButtonDown(pt); }
    bool OnLButtonUp(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnKeyDown(int qtKey) override;
    void OnDestroy() override;

  private:
    // LoginFlowView
    void ShowMessage(const LoginMessage& message) override;
    void StartLoginTimer() override;
    void StopLoginTimer() override { timer_running_ = false; }
    void StartDrag() override { drag_requested_ = true; }

    // The account and password boxes' notifications (`box`: the model's
    // name of the one that sent it), and the login timer.
    void OnAccountText();
    void OnPasswordText();
    void OnBoxFocus(const char* box);
    void OnBoxBlur(const char* box);
    void OnLoginTimer();
    void CloseWindow() override { Close(1); }

    // The model's control under a window point ("" for the background or a
    // disabled control).
    std::string NameAt(QPoint pt) const;
    bool IsTextBox(const std::string& name) const;
    void Sync();
    void ApplyModel();
    void ApplyFocus();
    void ShowPanel();
    void DismissMessage();
    void AttachShadow();

    LoginWndOptions options_;
    double dpi_ = 96;
    LoginFlow flow_;
    std::unique_ptr<crest::ui::WindowShadow> shadow_;
    crest::ui::Edit* account_ = nullptr;
    crest::ui::Edit* password_ = nullptr;
    crest::ui::Control* panel_ = nullptr;
    crest::ui::Label* panelTitle_ = nullptr;
    crest::ui::Control* panelIcon_ = nullptr;
    crest::ui::Label* panelText_ = nullptr;
    crest::ui::Label* panelOk_ = nullptr;
    std::vector<LoginMessage> messages_;
    std::deque<LoginMessage> pending_;
    std::string pressed_;
    bool left_down_ = false;
    bool msg_pressed_ = false;
    bool drag_requested_ = false;
    bool timer_running_ = false;
    bool syncing_ = false;
    bool dirty_ = false;
};

// The launcher of the login window that DoLogin uses in the component.
class LoginWndLauncher : public LoginWindowLauncher {
  public:
    explicit LoginWndLauncher(LoginWndOptions options = {}) : options_(std::move(options)) {}
    bool ShowModal(LoginWindowHost& host, std::string* error) override;

  private:
    LoginWndOptions options_;
};

}  // namespace gatepass
