// The program's shell bindings. Until the shell's own are in, calls are
// logged as not available and do nothing.
#include "console/main_wnd_logic.h"
#include "console/recording_bindings.h"

namespace lectern {

std::shared_ptr<ShellBindings> MakeShellBindings() {
    auto bindings = std::make_shared<RecordingBindings>(RecordingBindings::Mode::kLogOnly);
    // Nothing is loaded: the console's class-module handle stays empty.
    bindings->deskpanel_loads = false;
    bindings->viewdeck_loads = false;
    bindings->hallkeeper_opens = false;
    bindings->photo_downloads = false;
    bindings->qr_written = false;
    return bindings;
}

}  // namespace lectern
