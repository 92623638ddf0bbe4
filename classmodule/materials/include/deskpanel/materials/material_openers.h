#pragma once
// The openers that the material windows fill.

#include "deskpanel/board/window_openers.h"

namespace deskpanel {

void InstallMaterialOpeners(WindowOpeners& openers);

}  // namespace deskpanel
