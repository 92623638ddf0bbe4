#pragma once
// The openers that the board, pen and interaction windows fill.

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"

namespace deskpanel {

// The windows these open get the module's state from `module`, which
// outlives them.
void InstallBoardOpeners(WindowOpeners& openers, LecternInterface& module);

}  // namespace deskpanel
