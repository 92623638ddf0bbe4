/*
 * Announces that questioning has finished. The host window is looked up by one title and then by
 * another, and is skipped if neither exists; the thread message goes out in either case.
 */
#include "kitbag/finish_questioning.h"

#include <string>

#include "common/records/tool_messages.h"
#include "kitbag/ui_pro_interface.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace kitbag {

void FinishQuestioning() {
    crest::win::Hwnd main = crest::win::FindWindowByTitle("Aulora");
    if (main == 0) main = crest::win::FindWindowByTitle("CorvelBrightdesk");
    if (main != 0)
        crest::win::PostMessage(main, crest::WM_HOST_COMMAND_MSG, 0, 0,
                                crest::win::MakePayload<std::string>("T|QuestionWndClose"));
    CUIProInterface::PostThreadMsg("T|PT_QuestionFinish", "");
}

}  // namespace kitbag
