#pragma once
// An X desktop of the test's own in one of the set-ups a school has: an
// Xvfb alone (a kiosk), with the openbox window manager, or with openbox
// and the picom compositor. Each piece is started and waited for (the
// window manager's EWMH check window, the compositor's selection) before
// the constructor returns.

#include <memory>
#include <string>

#include "harness/child_process.h"
#include "harness/temp_dir.h"
#include "harness/xvfb_display.h"

namespace crest::harness {

enum class DesktopSetup { kBare, kWindowManager, kCompositor };

// "bare", "openbox" or "openbox-picom"; what a ctest name carries.
const char* DesktopSetupName(DesktopSetup setup);
// The set-up named so; false for another name.
bool ParseDesktopSetup(const std::string& name, DesktopSetup* setup);

class DesktopSession {
  public:
    explicit DesktopSession(DesktopSetup setup, const std::string& screen = "1280x800x24");
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& name() const { return xvfb_.name(); }
    DesktopSetup setup() const { return setup_; }

  private:
    DesktopSetup setup_;
    XvfbDisplay xvfb_;
    TempDir logs_;
    ChildProcess windowManager_;
    ChildProcess compositor_;
    std::string error_;
};

}  // namespace crest::harness
