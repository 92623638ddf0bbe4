#include "deskpanel/lectern/openers.h"

#include "deskpanel/board/board_openers.h"
#include "deskpanel/materials/material_openers.h"

namespace deskpanel {
namespace {

// The windows get the module's state from here.
WindowOpeners BuildOpeners() {
    WindowOpeners openers;
    LecternInterface& module = Module();
    InstallBoardOpeners(openers, module);
    InstallMaterialOpeners(openers, module);
    return openers;
}

}  // namespace

WindowOpeners& Openers() {
    static WindowOpeners openers = BuildOpeners();
    return openers;
}

void ResetOpeners() { Openers() = BuildOpeners(); }

}  // namespace deskpanel
