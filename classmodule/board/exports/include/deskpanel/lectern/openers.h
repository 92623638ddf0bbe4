#pragma once
// The window openers the exports use (window_openers.h): filled at the
// library's load by the window libraries of this build.

#include "deskpanel/board/window_openers.h"

namespace deskpanel {

// UI thread only.
WindowOpeners& Openers();
// Back to the openers of this build (tests that replaced some).
void ResetOpeners();

}  // namespace deskpanel
