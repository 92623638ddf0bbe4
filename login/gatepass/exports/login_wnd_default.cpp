// Part of libgatepass.so only: when the library is loaded, DoLogin's default
// launcher becomes the login window (a host or test may still set its own).

#include "gatepass/login_wnd.h"

namespace {

struct InstallLoginWindow {
    InstallLoginWindow() { gatepass::SetDefaultLoginWindowLauncher(&launcher); }
    ~InstallLoginWindow() { gatepass::SetDefaultLoginWindowLauncher(nullptr); }
    gatepass::LoginWndLauncher launcher;
};

const InstallLoginWindow g_install_login_window;

}  // namespace
