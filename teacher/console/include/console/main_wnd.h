#pragma once
// The teacher's console, "MainWnd": the skinned window of the console's
// logic (main_wnd_logic.h). It binds the controls the logic keeps, turns
// every row of the logic's control, message and timer tables into a row of
// its own table that forwards the event, shows the tray icon, and applies
// what the logic asks of it (MainWndView). Its skin is "MainWnd2.xml" in
// the group-teaching edition and "MainWnd.xml" otherwise; caption dragging
// (not over buttons) and the rounded region come from the skin.
//
// The program creates it hidden, titled with the edition's product title,
// places it and runs its modal loop; other windows find it by its class
// "MainWnd" and that title. Other parts reach it through Owner() (the
// console's owner interface) and the hub through its logic (HubOwner).

#include <memory>
#include <string>
#include <vector>

#include "console/main_wnd_logic.h"
#include "console/main_wnd_view.h"
#include "platform/ui/ui.h"

namespace lectern {

using MainWndOptions = MainWndLogicOptions;

inline constexpr const char* kMainWndClass = "MainWnd";

class CMainWnd : public crest::ui::SkinnedWindow, private MainWndView {
  public:
    explicit CMainWnd(MainWndOptions options = {});
    ~CMainWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFile() override;
    void InitWindow() override;
    void OnDestroy() override;

    MainWndLogic& Logic() { return logic_; }
    ConsoleOwner& Owner() { return logic_; }
    void ToggleLogin() { logic_.ToggleLogin(); }
    void ShutdownProgram(bool confirm) { logic_.ShutdownProgram(confirm); }
    // The tray icon (null before the window is made and after it is gone).
    crest::ui::TrayIcon* Tray() const { return tray_.get(); }

  private:
    void OnNotice(MainControl control, crest::ui::NotifyMsg& msg);
    crest::win::Lresult OnRowMessage(crest::win::Message& m);
    void OnRowTimer(crest::win::TimerId id);

    // MainWndView
    crest::win::Hwnd Window() const override { return GetHWND(); }
    void ShowConsole(bool show) override { ShowWindow(show); }
    bool IsConsoleVisible() const override { return IsVisible(); }
    void BringToFront() override;
    void SetOffTaskbar(bool off) override { SetToolWindow(off); }
    void CloseConsole(int result) override { Close(result); }
    int ShowPrompt(crest::win::Hwnd owner, const std::string& text, int icon,
                   const std::string& confirm_text, const std::string& cancel_text,
                   int button_mode) override;
    void PopupTrayMenu() override;
    void ShowPraise(crest::win::Hwnd owner, const std::string& name) override;
    int ShowLogoutCard(crest::win::Hwnd owner, const LogoutCardRequest& card) override;
    void RemoveTrayIcon() override { tray_.reset(); }
    void SelectTabPage(int page) override;
    void SelectGroupTeachOption() override;
    void SetClassEntries(const std::vector<ComboEntry>& entries, int selected) override;
    void SetControlVisible(MainControl control, bool visible) override;
    void SetControlText(MainControl control, const std::string& text) override;
    void SetControlAttribute(MainControl control, const std::string& name,
                             const std::string& value) override;
    std::string GetControlAttribute(MainControl control, const std::string& name) const override;

    // The controls the console keeps.
    crest::ui::Container* topLay_ = nullptr;     // "MTopLay"
    crest::ui::Container* middleLay_ = nullptr;  // "MMiddleLay"
    crest::ui::Container* bottomLay_ = nullptr;  // "MBottomLay"
    crest::ui::TabLayout* switchTab_ = nullptr;  // "SwitchTab"
    crest::ui::Button* campusNetworkBtn_ = nullptr;
    crest::ui::Control* bkControl_ = nullptr;  // the cover while a modal child window runs
    crest::ui::Button* setBtn_ = nullptr;
    crest::ui::Button* loginNameBtn_ = nullptr;
    crest::ui::Button* loginPictureBtn_ = nullptr;
    crest::ui::Button* loginPicture_ = nullptr;
    crest::ui::Button* logoutBtn_ = nullptr;
    crest::ui::Button* rollCallBtn_ = nullptr;
    crest::ui::Combo* classCombo_ = nullptr;
    crest::ui::Option* groupTeachOpt_ = nullptr;

    std::unique_ptr<crest::ui::TrayIcon> tray_;
    MainWndLogic logic_;  // last: its areas may reach the window's parts
};

}  // namespace lectern
