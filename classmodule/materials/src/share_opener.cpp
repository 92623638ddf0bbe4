/*
 * Installs the function that opens the material share window in the openers table.
 */
#include "deskpanel/materials/share_opener.h"

#include "deskpanel/materials/material_share_wnd.h"

namespace deskpanel {

void InstallShareOpener(WindowOpeners& openers) { openers.materialShare = &OpenMaterialShare; }

}  // namespace deskpanel
