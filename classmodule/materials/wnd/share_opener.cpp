#include "deskpanel/materials/share_opener.h"

#include "deskpanel/materials/material_share_wnd.h"

namespace deskpanel {

void InstallShareOpener(WindowOpeners& openers, LecternInterface& module) {
    openers.materialShare = [&module](const MaterialShareRequest& r) {
        return OpenMaterialShare(r, module);
    };
}

}  // namespace deskpanel
