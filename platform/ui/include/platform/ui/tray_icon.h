#pragma once
// An icon in the desktop's notification area that talks to a window by
// messages, as the system's tray icons do:
//
//   TrayIcon tray(mainWnd, kWmTrayNotifyMsg, 1);
//   tray.SetIcon("Main/tray.png");   // a picture of the program's skin
//   tray.SetToolTip("课堂");
//   tray.SetMenu({{2031, "退出"}});
//   tray.Show();
//
// A click on the icon posts `message` to the window with wparam = the icon
// id and lparam = the mouse message of the click (kWmLButtonUp,
// kWmLButtonDblClk, kWmRButtonUp, kWmMButtonUp). The window shows the menu
// when it wants to (PopupMenu, typically on kWmRButtonUp); a chosen item
// posts kWmCommand with wparam = its command to the window.
//
// Without a notification area (a desktop without one, and offscreen in
// tests) nothing is shown, and Click / ChooseMenuItem post the very messages
// a user's click would.

#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace crest::ui {

struct TrayMenuItem {
    win::Wparam command = 0;
    std::string text;
};

class TrayIcon {
  public:
    TrayIcon(win::Hwnd window, win::MessageId message, win::Wparam id = 0);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // A picture of the program's skin folder; false when it cannot be read.
    bool SetIcon(const std::string& skinImage);
    void SetToolTip(const std::string& text);
    void SetMenu(std::vector<TrayMenuItem> items);
    void Show();
    void Hide();
    bool IsShown() const { return shown_; }
    // True when the desktop has a notification area to show the icon in.
    static bool Available();

    // Opens the menu at the mouse; does nothing without a notification area
    // (the menu is there for ChooseMenuItem all the same).
    void PopupMenu();
    bool IsMenuOpen() const;

    // What a click would do: posts `message` with this mouse message.
    bool Click(win::MessageId mouseMessage);
    // What choosing an item would do: posts kWmCommand with its command.
    // False when the menu has no such item.
    bool ChooseMenuItem(win::Wparam command);
    const std::vector<TrayMenuItem>& MenuItems() const { return items_; }

  private:
    struct Impl;
    win::Hwnd window_;
    win::MessageId message_;
    win::Wparam id_;
    std::vector<TrayMenuItem> items_;
    bool shown_ = false;
    std::unique_ptr<Impl> impl_;
};

}  // namespace crest::ui
