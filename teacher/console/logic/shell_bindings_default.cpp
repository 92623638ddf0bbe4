// The shell's bindings, for a console made without any: the shell's own,
// whose notices are only logged (the program gives the window house's, see
// callprogram/program_windows.h).
#include "callprogram/program_bindings.h"
#include "console/main_wnd_logic.h"

namespace lectern {

std::shared_ptr<ShellBindings> MakeShellBindings(std::function<void()> browser_shutdown) {
    ProgramBindingsOptions options;
    options.browser_shutdown = std::move(browser_shutdown);
    return std::make_shared<ProgramBindings>(std::move(options));
}

}  // namespace lectern
