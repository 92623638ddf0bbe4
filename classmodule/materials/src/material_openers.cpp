#include "deskpanel/materials/material_openers.h"

namespace deskpanel {

// Each material window that this build holds sets its opener here (the
// pickers, the sharing window, the preview); the others stay empty.
void InstallMaterialOpeners(WindowOpeners& openers) { (void)openers; }

}  // namespace deskpanel
