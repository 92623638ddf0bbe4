/*
 * Builds a private X screen from the bottom up: the X server, a wallpaper, then the window manager
 * and compositor the set-up asks for. Each layer needs the one below it, so Start() stops at the
 * first failure, keeps the reason in error_ and leaves what already runs to the destructor.
 * Programs find the screen through the display name passed in their environment.
 */
#include "desktop_session.h"

#include "harness/files.h"
#include "harness/wait_until.h"
#include "x_screen.h"

namespace desktop {
namespace {

using namespace std::chrono_literals;

// The limit holds for each program, so a composited start may wait twice this long.
constexpr auto kTakesTheScreen = 30s;

// Plain functions, so that StartProgram can take either as its `taken` check. Each poll opens an
// XScreen of its own.
bool WindowManagerRuns(const std::string& display) { return XScreen(display).HasWindowManager(); }
bool CompositorRuns(const std::string& display) { return XScreen(display).HasCompositor(); }

}  // namespace

std::string SetupName(DesktopSetup setup) {
    switch (setup) {
        case DesktopSetup::kComposited:
            return "composited";
        case DesktopSetup::kWindowManager:
            return "wm";
        case DesktopSetup::kBare:
            return "bare";
    }
    return "";
}

// Compares against SetupName, so the spellings live in one place; a name that matches none gives
// nullopt.
std::optional<DesktopSetup> SetupNamed(const std::string& name) {
    for (DesktopSetup s :
         {DesktopSetup::kComposited, DesktopSetup::kWindowManager, DesktopSetup::kBare})
        if (SetupName(s) == name) return s;
    return std::nullopt;
}

DesktopSession::DesktopSession(DesktopSetup setup, std::string log_folder, std::string screen)
    : setup_(setup), log_folder_(std::move(log_folder)), screen_(std::move(screen)) {}

// Defined here, where XScreen is a complete type, as the unique_ptr to it requires.
DesktopSession::~DesktopSession() {
    compositor_.Stop();
    window_manager_.Stop();
    wallpaper_.reset();
    xvfb_.reset();
}

// Returns a reference, so the name for "not started" has to be a static.
const std::string& DesktopSession::display() const {
    static const std::string none;
    return xvfb_ ? xvfb_->name() : none;
}

bool DesktopSession::StartProgram(crest::harness::ChildProcess& child, const std::string& what,
                                  const std::vector<std::string>& argv,
                                  bool (*taken)(const std::string&)) {
    const std::string log = log_folder_ + "/" + what + ".log";
    if (!child.Start(argv, log, log, {"DISPLAY=" + display()})) {
        error_ = what + " could not be started (is it installed? scripts/install-deps.sh)";
        return false;
    }
    const std::string name = display();
    // The wait also ends when the child exits, so that a crash is not waited out. Running() is
    // then asked again: an exited child is a failure even if `taken` holds.
    if (!crest::harness::WaitUntil([&] { return !child.Running() || taken(name); }, kTakesTheScreen,
                                   50ms) ||
        !child.Running()) {
        error_ = what + " did not take the screen within " +
                 std::to_string(kTakesTheScreen.count()) +
                 " s; its log: " + crest::harness::ReadFileTail(log, 2000);
        return false;
    }
    return true;
}

bool DesktopSession::Start() {
    xvfb_ = std::make_unique<crest::harness::XvfbDisplay>(screen_);
    if (!xvfb_->ok()) {
        error_ = xvfb_->error();
        return false;
    }
    wallpaper_ = std::make_unique<XScreen>(display());
    if (!wallpaper_->ok()) {
        error_ = wallpaper_->error();
        return false;
    }
    wallpaper_->SetWallpaper();
    // A bare screen is complete here; the next set-up stops after the window manager.
    if (setup_ == DesktopSetup::kBare) return true;
    if (!StartProgram(window_manager_, "openbox", {"openbox", "--sm-disable"}, WindowManagerRuns))
        return false;
    if (setup_ == DesktopSetup::kWindowManager) return true;
    // The X rendering back end: Xvfb has no GL.
    return StartProgram(compositor_, "picom",
                        {"picom", "--backend", "xrender", "--config", "/dev/null"}, CompositorRuns);
}

}  // namespace desktop
