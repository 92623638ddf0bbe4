// The exports of libgatepass.so: the four entry points of a component
// library, and the seam through which a login window is put in place.

#include "gatepass/login_window_launcher.h"
#include "gatepass/online_user.h"

namespace {

crest::com::Module& TheModule() {
    static crest::com::Module module({gatepass::OnlineUserClassInfo()});
    return module;
}

}  // namespace

CREST_COM_EXPORTS(TheModule)

extern "C" __attribute__((visibility("default"))) void GatepassSetLoginWindowLauncher(
    gatepass::LoginWindowLauncher* launcher) {
    gatepass::SetLoginWindowLauncher(launcher);
}
