#include "deskpanel/board/board_openers.h"

namespace deskpanel {

// Each board, pen or interaction window that this build holds sets its
// opener here (the blackboard, the pens, the roll call, the students'
// questions); the others stay empty.
void InstallBoardOpeners(WindowOpeners& openers) { (void)openers; }

}  // namespace deskpanel
