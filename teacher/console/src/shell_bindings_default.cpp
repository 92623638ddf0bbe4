// The program's shell bindings. Until the shell's own are in, calls are
// logged as not available and do nothing.
#include "console/main_wnd_logic.h"
#include "console/recording_bindings.h"

namespace lectern {

std::shared_ptr<ShellBindings> MakeShellBindings(std::function<void()> browser_shutdown) {
    auto bindings = std::make_shared<RecordingBindings>(RecordingBindings::Mode::kLogOnly);
    bindings->browser_shutdown = std::move(browser_shutdown);
    // Nothing is loaded: the console's class-module handle stays empty.
    bindings->deskpanel_loads = false;
    bindings->viewdeck_loads = false;
    bindings->hallkeeper_opens = false;
    bindings->photo_downloads = false;
    bindings->qr_written = false;
    return bindings;
}

}  // namespace lectern
