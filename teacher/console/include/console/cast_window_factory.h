#pragma once
// The console's screen-cast and tablet windows for its logic
// (cast_windows.h); the program registers them at start.

#include <memory>

#include "console/cast_windows.h"

namespace lectern {

std::shared_ptr<CastWindowFactory> MakeCastWindowFactory();

}  // namespace lectern
