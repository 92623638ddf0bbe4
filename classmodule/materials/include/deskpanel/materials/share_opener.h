#pragma once
// The material-sharing window's opener.

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"

namespace deskpanel {

void InstallShareOpener(WindowOpeners& openers, LecternInterface& module);

}  // namespace deskpanel
