#pragma once
// The openers that the material windows fill.

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"

namespace deskpanel {

// The windows these open get the module's state from `module`, which
// outlives them.
void InstallMaterialOpeners(WindowOpeners& openers, LecternInterface& module);

}  // namespace deskpanel
