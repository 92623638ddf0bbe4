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
std::atomic<LoginWindowLauncher*> g_default{nullptr};

}  // namespace

void SetLoginWindowLauncher(LoginWindowLauncher* launcher) { g_launcher = launcher; }
void SetDefaultLoginWindowLauncher(LoginWindowLauncher* launcher) { g_default = launcher; }

LoginWindowLauncher& CurrentLoginWindowLauncher() {
    static ClosedWithoutLogin closed;
    LoginWindowLauncher* launcher = g_launcher.load();
    if (launcher == nullptr) launcher = g_default.load();
    return launcher != nullptr ? *launcher : closed;
}

}  // namespace gatepass
