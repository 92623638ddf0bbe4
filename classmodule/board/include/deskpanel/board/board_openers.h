#pragma once
// The openers that the board, pen and interaction windows fill.

#include "deskpanel/board/window_openers.h"

namespace deskpanel {

void InstallBoardOpeners(WindowOpeners& openers);

}  // namespace deskpanel
