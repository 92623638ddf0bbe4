/*
 * Builds a private X screen in layers: the Xvfb server, then openbox, then picom, as far as the
 * chosen setup asks. Each layer starts only once the one below is up, and openbox and picom count
 * as up when their mark can be read from the X server, not merely when their process was started.
 * The first failure puts its reason in error_ and ends construction.
 */
#include "harness/desktop_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>

#include "harness/wait_until.h"

namespace crest::harness {
namespace {

// What an EWMH window manager puts on the root once it manages the screen.
bool WindowManagerRuns(Display* d) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const bool set = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     data != nullptr && count == 1;
    // The buffer can be set even when the answer is no, so it is freed on its own test and not on
    // `set`.
    if (data) XFree(data);
    return set;
}

// The selection name carries the screen number, _NET_WM_CM_S0 for screen 0, and has no owner until
// a compositor claims it.
bool CompositorRuns(Display* d) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
    return XGetSelectionOwner(d, XInternAtom(d, name.c_str(), False)) != None;
}

// Asks over a connection of its own; a display that cannot be opened counts as not up, just like a
// timeout.
bool WaitFor(const std::string& display, bool (*runs)(Display*)) {
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) return false;
    const bool up =
        WaitUntil([&] { return runs(d); }, std::chrono::seconds(15), std::chrono::milliseconds(20));
    XCloseDisplay(d);
    return up;
}

}  // namespace

const char* DesktopSetupName(DesktopSetup setup) {
    switch (setup) {
        case DesktopSetup::kBare:
            return "bare";
        case DesktopSetup::kWindowManager:
            return "openbox";
        case DesktopSetup::kCompositor:
            return "openbox-picom";
    }
    return "";
}

// Compares with DesktopSetupName, so the names are spelled in one place; an unknown name leaves
// *setup untouched.
bool ParseDesktopSetup(const std::string& name, DesktopSetup* setup) {
    for (DesktopSetup s :
         {DesktopSetup::kBare, DesktopSetup::kWindowManager, DesktopSetup::kCompositor}) {
        if (name == DesktopSetupName(s)) {
            *setup = s;
            return true;
        }
    }
    return false;
}

DesktopSession::DesktopSession(DesktopSetup setup, const std::string& screen)
    : setup_(setup), xvfb_(screen), logs_("desktop") {
    if (!xvfb_.ok()) {
        error_ = xvfb_.error();
        return;
    }
    if (setup == DesktopSetup::kBare) return;
    const std::vector<std::string> env{"DISPLAY=" + xvfb_.name()};
    // No session file of the user's: openbox's own defaults.
    if (!windowManager_.Start({"openbox", "--config-file", "/etc/xdg/openbox/rc.xml"},
                              logs_.File("openbox.out"), logs_.File("openbox.err"), env) ||
        !WaitFor(xvfb_.name(), &WindowManagerRuns)) {
        error_ = "openbox did not start (package openbox)";
        return;
    }
    if (setup == DesktopSetup::kWindowManager) return;
    // The renderer that needs no GPU.
    if (!compositor_.Start({"picom", "--backend", "xrender", "--no-fading-openclose"},
                           logs_.File("picom.out"), logs_.File("picom.err"), env) ||
        !WaitFor(xvfb_.name(), &CompositorRuns))
        error_ = "picom did not start (package picom)";
}

// This body runs before the members are destroyed, so both programs stop while xvfb_ still exists.
DesktopSession::~DesktopSession() {
    compositor_.Stop();
    windowManager_.Stop();
}

}  // namespace crest::harness
