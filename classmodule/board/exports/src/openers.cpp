/*
 * Builds one shared table of window openers from the board and material installers on the first
 * Openers() call; ResetOpeners rebuilds it in place.
 */
#include "deskpanel/lectern/openers.h"

#include "deskpanel/board/board_openers.h"
#include "deskpanel/materials/material_openers.h"

namespace deskpanel {
namespace {

WindowOpeners BuildOpeners() {
    WindowOpeners openers;
    InstallBoardOpeners(openers);
    InstallMaterialOpeners(openers);
    return openers;
}

}  // namespace

WindowOpeners& Openers() {
    static WindowOpeners openers = BuildOpeners();
    return openers;
}

void ResetOpeners() { Openers() = BuildOpeners(); }

}  // namespace deskpanel
