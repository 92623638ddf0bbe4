#include "deskpanel/materials/waiting_wnd.h"

#include <type_traits>

#include "deskpanel/board/module_windows.h"
#include "skin/deskpanel/waiting.h"

namespace deskpanel {

crest::dialogs::WaitingOptions WaitingWndOptions() {
    crest::dialogs::WaitingOptions options;
    options.class_name = "WaitingWnd";
    options.title = "WaitingWnd";
    options.skin_folder = DeskpanelSkinFolder();
    options.skin_file = "waiting.xml";
    // The label of this build's skin that shows the message; the box finds it
    // as a Label.
    constexpr auto kText = crest::skin::deskpanel::waiting::content;
    static_assert(std::is_base_of_v<crest::ui::Label, decltype(kText)::Type>);
    options.text_control = kText.name;
    options.log = ModuleDialogLog("WaitingWnd::WaitingWnd");
    return options;
}

void RunBehindWaitingWnd(crest::win::Hwnd parent, const std::function<void()>& work,
                         const std::string& text) {
    crest::dialogs::RunWithWaitingWindow(parent, text, work, WaitingWndOptions());
}

crest::dialogs::WaitingTicket ShowWaitingWnd(crest::win::Hwnd parent, const std::string& text) {
    return crest::dialogs::ShowWaitingWindow(parent, text, WaitingWndOptions());
}

}  // namespace deskpanel
