#pragma once
// The windows the program's bindings show, on the window house: the
// device-management program's refusal notices. And the bindings the program
// runs with.

#include <functional>
#include <memory>

#include "callprogram/hallkeeper.h"
#include "console/shell_bindings.h"

namespace lectern {

// The generic prompt with the tip icon and the one button "知道了".
RefusalPrompt WindowRefusalPrompt();

// ProgramBindings with the window house's prompts; `browser_shutdown` ends
// the embedded browser runtime.
std::shared_ptr<ShellBindings> MakeProgramBindings(std::function<void()> browser_shutdown);

}  // namespace lectern
