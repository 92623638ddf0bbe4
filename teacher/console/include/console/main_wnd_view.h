#pragma once
// What the console's logic asks of its window: showing it, its place on the
// task bar, prompts, the tray menu, the mode tab, the class list, and the few
// control changes of the controls main_wnd_control.h names. CMainWnd
// implements it on its skins; the logic's tests implement it on a plain window.

#include <cstdint>
#include <string>
#include <vector>

#include "console/main_wnd_control.h"
#include "platform/win/types.h"

namespace lectern {

// One entry of a combo box.
struct ComboEntry {
    std::string text;
    std::string tooltip;
    std::string userdata;
    int width = 75;
    int height = 25;
};

// What the logout card shows.
struct LogoutCardRequest {
    std::uint16_t login_type = 0;
    std::string picture;
    std::string user_id;
    std::string user_name;
    int user_type = 0;
};

class MainWndView {
  public:
    virtual ~MainWndView() = default;

    // The console's window handle.
    virtual crest::win::Hwnd Window() const = 0;
    virtual void ShowConsole(bool show) = 0;
    virtual bool IsConsoleVisible() const = 0;
    // Brings the console to the front.
    virtual void BringToFront() = 0;
    // Takes the console off the task bar (while the lecture runs) and puts it
    // back; the frame is applied again each time.
    virtual void SetOffTaskbar(bool off) = 0;
    // Closes the console with `result` (its modal loop ends).
    virtual void CloseConsole(int result) = 0;

    // The prompt window, owned by `owner` (0: none); 1 when confirmed.
    virtual int ShowPrompt(crest::win::Hwnd owner, const std::string& text, int icon,
                           const std::string& confirm_text, const std::string& cancel_text,
                           int button_mode) = 0;
    // Opens the tray icon's one-item menu at the cursor; choosing "退出"
    // posts kWmCommand with kTrayExitCommand to the console.
    virtual void PopupTrayMenu() = 0;
    // The praise pop-up with a student's name, owned by `owner`; it closes
    // itself after four seconds.
    virtual void ShowPraise(crest::win::Hwnd owner, const std::string& name) = 0;

    // The logout card (CLogoutWnd) owned by `owner`, centred and modal; 1
    // when the user logs out.
    virtual int ShowLogoutCard(crest::win::Hwnd owner, const LogoutCardRequest& card) { return 0; }
    // Removes the console's tray icon (the exit).
    virtual void RemoveTrayIcon() {}

    // The mode tab's page (0 broadcast teaching, 1 group teaching).
    virtual void SelectTabPage(int page) = 0;
    // Marks the group-teaching option chosen, without a notification.
    virtual void SelectGroupTeachOption() = 0;
    // Replaces the class list's entries and selects `selected` (-1: none)
    // without a selection notification.
    virtual void SetClassEntries(const std::vector<ComboEntry>& entries, int selected) = 0;

    // The controls the logic changes.
    virtual void SetControlVisible(MainControl control, bool visible) = 0;
    virtual void SetControlText(MainControl control, const std::string& text) = 0;
    virtual void SetControlAttribute(MainControl control, const std::string& name,
                                     const std::string& value) = 0;
    // An attribute of a control ("userdata", "text", ...); empty when there is none.
    virtual std::string GetControlAttribute(MainControl control, const std::string& name) const {
        return {};
    }
};

}  // namespace lectern
