#include "deskpanel/board/board_openers.h"

#include "deskpanel/board/roll_call_wnd.h"
#include "deskpanel/board/student_question_wnd.h"

namespace deskpanel {

// Each board, pen or interaction window that this build holds sets its
// opener here (the blackboard, the pens, the roll call, the students'
// questions); the others stay empty.
void InstallBoardOpeners(WindowOpeners& openers) {
    openers.rollCall = &OpenRollCall;
    openers.studentQuestion = &RunStudentQuestions;
}

}  // namespace deskpanel
