#pragma once
// The console's tool windows for its logic (tool_windows.h); the program
// registers them at start.

#include <memory>

#include "console/tool_windows.h"

namespace lectern {

std::shared_ptr<ToolWindowFactory> MakeToolWindowFactory();

}  // namespace lectern
