#include "deskpanel/materials/picker_openers.h"

#include "deskpanel/materials/add_file_wnd.h"
#include "deskpanel/materials/digital_resource_wnd.h"
#include "deskpanel/materials/local_material_wnd.h"
#include "deskpanel/materials/material_picker_wnd.h"
#include "deskpanel/materials/my_space_wnd.h"
#include "deskpanel/materials/recorded_center_wnd.h"
#include "deskpanel/materials/teach_plan_wnd.h"

namespace deskpanel {

void InstallPickerOpeners(WindowOpeners& openers, LecternInterface& module) {
    openers.localComputer = [&module](const PickerRequest& r) {
        return OpenLocalComputer(r, module);
    };
    openers.uDisk = [&module](const PickerRequest& r) { return OpenUDisk(r, module); };
    openers.localMaterial = [&module](const LocalMaterialRequest& r) {
        return OpenLocalMaterial(r, module);
    };
    openers.mySpace = [&module](const AccountPickerRequest& r) { RunMySpace(r, module); };
    openers.recordedCenter = [&module](const RecordedCenterRequest& r) {
        return OpenRecordedCenter(r, module);
    };
    openers.addFile = [&module](const AddFileRequest& r) { RunAddFile(r, module); };
    openers.teachPlan = [&module](const TeachPlanRequest& r) { return OpenTeachPlan(r, module); };
    openers.digitalResource = [&module](const AccountPickerRequest& r) {
        RunDigitalResource(r, module);
    };
}

}  // namespace deskpanel
