#include "deskpanel/materials/material_openers.h"

#include "deskpanel/materials/picker_openers.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/share_opener.h"

namespace deskpanel {

// Each material window that this build holds sets its opener here (the
// pickers, the sharing window, the preview); the others stay empty.
void InstallMaterialOpeners(WindowOpeners& openers, LecternInterface& module) {
    InstallShareOpener(openers, module);
    InstallPreviewOpener(openers, module);
    InstallPickerOpeners(openers, module);
}

}  // namespace deskpanel
