#include "gatepass/login_window_launcher.h"

#include <atomic>

namespace gatepass {
namespace {

// Stands in for the login window until it is built: closed without a login.
class ClosedWithoutLogin : public LoginWindowLauncher {
  public:
    bool ShowModal(LoginWindowHost&, std::string*) override { return true; }
};

std::atomic<LoginWindowLauncher*> g_launcher{nullptr};

}  // namespace

void SetLoginWindowLauncher(LoginWindowLauncher* launcher) { g_launcher = launcher; }

LoginWindowLauncher& CurrentLoginWindowLauncher() {
    static ClosedWithoutLogin closed;
    LoginWindowLauncher* launcher = g_launcher.load();
    return launcher != nullptr ? *launcher : closed;
}

}  // namespace gatepass
