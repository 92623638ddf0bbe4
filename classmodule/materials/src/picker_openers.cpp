/*
 * Fills a table of function pointers with the functions that open the material pickers, so code
 * holding the table can open them without including their headers. These entries must be installed
 * before they are called; InstallPreviewOpener sets the preview entry separately.
 */
#include "deskpanel/materials/picker_openers.h"

#include "deskpanel/materials/add_file_wnd.h"
#include "deskpanel/materials/digital_resource_wnd.h"
#include "deskpanel/materials/local_material_wnd.h"
#include "deskpanel/materials/material_picker_wnd.h"
#include "deskpanel/materials/my_space_wnd.h"
#include "deskpanel/materials/recorded_center_wnd.h"
#include "deskpanel/materials/teach_plan_wnd.h"

namespace deskpanel {

void InstallPickerOpeners(WindowOpeners& openers) {
    openers.localComputer = &OpenLocalComputer;
    openers.uDisk = &OpenUDisk;
    openers.localMaterial = &OpenLocalMaterial;
    openers.mySpace = &RunMySpace;
    openers.recordedCenter = &OpenRecordedCenter;
    openers.addFile = &RunAddFile;
    openers.teachPlan = &OpenTeachPlan;
    openers.digitalResource = &RunDigitalResource;
}

}  // namespace deskpanel
