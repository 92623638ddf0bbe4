// libinkboard.so: the drawing control's component library. Its five exports
// by name and, through the ordinal table, by number: DllCanUnloadNow (1),
// DllGetClassObject (2), DllInstall (3), DllRegisterServer (4) and
// DllUnregisterServer (5).

#include "drawing/control/capture_identity.h"
#include "drawing/control/capture_interface.h"
#include "drawing/control/capture_registration.h"
#include "drawing/control/session/capture_edit.h"
#include "platform/com/module.h"
#include "platform/dl/ordinal_table.h"

namespace {

// Declared ahead of its definition because the two functions refer to each other: the hook in
// MakeCaptureEdit calls TheModule, and TheModule's class entry names MakeCaptureEdit.
crest::com::Module& TheModule();

std::shared_ptr<crest::com::DispatchObject> MakeCaptureEdit() {
    // Default construction already fills in the folders and loads the transfer settings, so only
    // the module hook is left to set, before the environment is moved into the control.
    crest::ink::SessionEnvironment environment;
    // A running upload keeps the library loaded.
    environment.transfers.holdModule = [] { return TheModule().HoldLock(); };
    return std::make_shared<crest::ink::CCaptureEdit>(std::move(environment));
}

// The module is a function-local static, built on the first call and shared by later ones, so an
// upload's lock is taken on the same module the exports are given.
crest::com::Module& TheModule() {
    // MakeCaptureEdit is passed uncalled, so building the module creates no control.
    static crest::com::Module module(
        {crest::com::ClassInfo{crest::ink::kCaptureEditClsid,
                               crest::ink::kCaptureEditProgId,
                               crest::ink::kCaptureEditDescription,
                               "Apartment",
                               "",
                               "",
                               "",
                               MakeCaptureEdit,
                               {},
                               crest::ink::CaptureEditScript()}},
        crest::com::ModuleRegistration{{crest::ink::InkboardAppIdScript()},
                                       crest::ink::InkboardReplacements(),
                                       crest::ink::InkboardTypeLibrary()});
    return module;
}

}  // namespace

CREST_COM_EXPORTS(TheModule)
CREST_COM_INSTALL_EXPORT(TheModule)

CREST_ORDINAL_TABLE(CREST_ORDINAL(1, DllCanUnloadNow), CREST_ORDINAL(2, DllGetClassObject),
                    CREST_ORDINAL(3, DllInstall), CREST_ORDINAL(4, DllRegisterServer),
                    CREST_ORDINAL(5, DllUnregisterServer));
