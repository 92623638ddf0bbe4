#pragma once
// The end of a questioning: the teacher program's main window is told
// ("T|QuestionWndClose" as WM_HOST_COMMAND_MSG to the window titled "Aulora",
// else "CorvelBrightdesk"), then the students ("T|PT_QuestionFinish").

namespace kitbag {

void FinishQuestioning();

}  // namespace kitbag
