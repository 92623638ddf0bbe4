#pragma once
// An X screen of the run's own in one of the three set-ups a school has: a
// desktop with a window manager and a compositor (Xvfb, openbox, picom), a
// window manager alone (openbox), or no window manager at all (a kiosk:
// Xvfb alone). Stopped in the reverse order when the object goes.

#include <memory>
#include <optional>
#include <string>

#include "harness/child_process.h"
#include "harness/xvfb_display.h"

namespace desktop {

class XScreen;

enum class DesktopSetup { kComposited, kWindowManager, kBare };

// "composited", "wm", "bare" and back.
std::string SetupName(DesktopSetup setup);
std::optional<DesktopSetup> SetupNamed(const std::string& name);

class DesktopSession {
  public:
    // The programs' output goes to files in `log_folder`.
    DesktopSession(DesktopSetup setup, std::string log_folder, std::string screen = "1280x800x24");
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts the X server with a wallpaper, then the window manager and the
    // compositor of the set-up, each awaited until it has taken the screen. False, with the
    // reason in error(), when one did not.
    bool Start();
    DesktopSetup setup() const { return setup_; }
    // The display name (":N") once started.
    const std::string& display() const;
    const std::string& error() const { return error_; }

  private:
    bool StartProgram(crest::harness::ChildProcess& child, const std::string& what,
                      const std::vector<std::string>& argv, bool (*taken)(const std::string&));

    DesktopSetup setup_;
    std::string log_folder_;
    std::string screen_;
    std::unique_ptr<crest::harness::XvfbDisplay> xvfb_;
    std::unique_ptr<XScreen> wallpaper_;  // holds the wallpaper while it is open
    crest::harness::ChildProcess window_manager_;
    crest::harness::ChildProcess compositor_;
    std::string error_;
};

}  // namespace desktop
