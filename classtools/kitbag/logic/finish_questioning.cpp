#include "kitbag/finish_questioning.h"

#include <string>

#include "common/records/tool_messages.h"
#include "common/titles/window_titles.h"
#include "kitbag/ui_pro_interface.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace kitbag {

void FinishQuestioning() {
    crest::win::Hwnd main = crest::win::FindWindowByTitle(crest::titles::kBroadcastConsole);
    if (main == 0) main = crest::win::FindWindowByTitle(crest::titles::kGroupConsole);
    if (main != 0)
        crest::win::PostMessage(main, crest::WM_HOST_COMMAND_MSG, 0, 0,
                                crest::win::MakePayload<std::string>("T|QuestionWndClose"));
    CUIProInterface::PostThreadMsg("T|PT_QuestionFinish", "");
}

}  // namespace kitbag
