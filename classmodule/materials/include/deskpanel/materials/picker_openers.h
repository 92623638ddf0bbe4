#pragma once
// Sets the openers of the pickers this build holds.

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"

namespace deskpanel {

void InstallPickerOpeners(WindowOpeners& openers, LecternInterface& module);

}  // namespace deskpanel
