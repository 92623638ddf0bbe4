#include "kitbag/answer_wnd.h"

#include "kitbag/skin_setup.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace kitbag {

namespace ui = crest::ui;
namespace win = crest::win;

const ui::BindingTable& CAnswerWnd::Table() {
    static const ui::BindingTable table = ui::Bindings<CAnswerWnd>("AnswerWnd", {"AnswerWnd.xml"})
                                              .OnClick("closebtn", &CAnswerWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CAnswerWnd);

std::string CAnswerWnd::GetSkinFolder() { return SkinFolder(); }

void CAnswerWnd::OnClose() {
    ShowWindow(false);
    win::PostMessage(win::GetOwner(GetHWND()), win::kWmClose);
    Close(1);
}

}  // namespace kitbag
